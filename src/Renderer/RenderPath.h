#pragma once

#include <functional>
#include <memory>

class Renderer;
class TextureSet;

// The ordered chain of passes that makes one frame, each node with an on/off
// switch, and the texture set that travels along it. The path owns its nodes;
// the renderers belong to the state manager and outlive the path.
//
// Wiring (updateRenderTargets) is a dry run in chain order: every switched-on
// pass takes its output targets from the set where it stands in the chain, and
// every one but the last draws once with 0.1 s, so the next finds its inputs.
// A frame (render) then draws every switched-on pass with those targets.
class RenderPath
{
public:
    struct Node {
        Node(bool enabledValue, Renderer* rendererValue) : enabled(enabledValue), renderer(rendererValue) {}

        bool enabled;
        Renderer* renderer;
        std::unique_ptr<Node> next;
    };

    // Carries the given set (a fresh one when none is given).
    explicit RenderPath(std::shared_ptr<TextureSet> textureSet);
    ~RenderPath();

    RenderPath(const RenderPath&) = delete;
    RenderPath& operator=(const RenderPath&) = delete;

    // Makes the first node of an empty path (the owner's job, the chain's head
    // cannot be inserted). Does not wire. A null renderer, or a path that has a
    // first node already, is refused with a warning.
    void setFirstRenderer(Renderer* renderer, bool enabled);

    // Adds a node for the renderer in front of the node (after the first) whose
    // renderer is `before`, or at the end when `before` is null, then wires the
    // chain. A null renderer is refused without wiring; on an empty path no node
    // is added (warning) and the wiring only resets the cursor; a `before` that
    // no node after the first holds appends the node (warning).
    void insertRendererBefore(Renderer* renderer, Renderer* before, bool enabled);

    // Adds a node for the renderer at the end without wiring (the first node of
    // an empty path): a chain built this way draws nothing until its owner
    // wires it (updateRenderTargets) before the first frame. A null renderer is
    // refused with a warning.
    void appendRenderer(Renderer* renderer, bool enabled);

    // The wiring: cursor to the registry's first entry, then for each switched-on
    // node updateTextures, and render with 0.1 s unless it is the last node.
    void updateRenderTargets();

    // Told of each pass of a frame once it has drawn.
    using PassObserver = std::function<void(const Renderer&)>;

    // One frame: cursor to the registry's first entry, then render(set, seconds)
    // of every switched-on node in chain order, each followed by `afterPass`
    // when one is given.
    void render(float seconds, const PassObserver& afterPass = {});

    // The first node whose renderer is the given one, or null.
    Node* findNode(const Renderer* renderer) const;

    // Switches the node of the renderer. A change sets the renderer's
    // mEnabledChanged and re-wires at once; the same value changes nothing.
    // False when no node holds the renderer (nothing changes).
    bool setEnabled(const Renderer* renderer, bool enabled);

    std::unique_ptr<Node> mFirst;
    std::shared_ptr<TextureSet> mTextureSet;
};
