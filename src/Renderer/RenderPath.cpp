/*
 * Keeps the pass chain as a singly linked list of owned nodes and drives it. Wiring and drawing
 * both reset the texture set's cursor and walk the list in order, skipping switched-off nodes.
 * Only insertRendererBefore and setEnabled rewire by themselves; setFirstRenderer and
 * appendRenderer leave the wiring to the caller.
 */
#include "Renderer/RenderPath.h"

#include "Kit/Utils/Log.h"
#include "Renderer/Renderer.h"
#include "Renderer/TextureSet.h"

#include <utility>

namespace {
// The frame time with which the wiring draws each pass once.
constexpr float kWiringSeconds = 0.1f;
} // namespace

RenderPath::RenderPath(std::shared_ptr<TextureSet> textureSet)
    : mTextureSet(textureSet ? std::move(textureSet) : std::make_shared<TextureSet>())
{
}

RenderPath::~RenderPath()
{
    // Unlinks node by node, so a long chain never recurses deeply.
    while (mFirst)
        mFirst = std::move(mFirst->next);
    mTextureSet.reset();
}

void RenderPath::setFirstRenderer(Renderer* renderer, bool enabled)
{
    if (!renderer) {
        Kit::Utils::warning() << "RenderPath::setFirstRenderer: no renderer given" << std::endl;
        return;
    }
    if (mFirst) {
        Kit::Utils::warning() << "RenderPath::setFirstRenderer: the path has its first node already" << std::endl;
        return;
    }
    mFirst = std::make_unique<Node>(enabled, renderer);
}

void RenderPath::insertRendererBefore(Renderer* renderer, Renderer* before, bool enabled)
{
    if (!renderer) {
        Kit::Utils::warning() << "RenderPath::insertRendererBefore: no renderer given" << std::endl;
        return;
    }
    if (!mFirst) {
        Kit::Utils::warning() << "RenderPath::insertRendererBefore: the path is empty, make its first node "
                                 "first; the renderer was not added"
                              << std::endl;
    } else {
        // The link to follow: the new node goes where it points.
        std::unique_ptr<Node>* link = &mFirst->next;
        // Starting after the head means the first node is never displaced, and a `before` that
        // only the first node holds is not found, so the new node is appended.
        if (before) {
            while (*link && (*link)->renderer != before)
                link = &(*link)->next;
            if (!*link)
                Kit::Utils::warning() << "RenderPath::insertRendererBefore: the renderer to insert before is not "
                                         "in the path; appended at the end"
                                      << std::endl;
        } else {
            while (*link)
                link = &(*link)->next;
        }
        auto node = std::make_unique<Node>(enabled, renderer);
        // The new node adopts the rest of the chain before it takes the link, so no node after it
        // is dropped.
        node->next = std::move(*link);
        *link = std::move(node);
    }
    updateRenderTargets();
}

void RenderPath::appendRenderer(Renderer* renderer, bool enabled)
{
    if (!renderer) {
        Kit::Utils::warning() << "RenderPath::appendRenderer: no renderer given" << std::endl;
        return;
    }
    std::unique_ptr<Node>* link = &mFirst;
    while (*link)
        link = &(*link)->next;
    *link = std::make_unique<Node>(enabled, renderer);
}

void RenderPath::updateRenderTargets()
{
    mTextureSet->resetCursor();
    for (Node* node = mFirst.get(); node; node = node->next.get()) {
        if (!node->enabled)
            continue;
        // updateTextures runs before the dry render, so the pass draws into the targets it just
        // took and leaves its output in the set for the next node.
        node->renderer->updateTextures(mTextureSet);
        // The test is on the chain's last node, not the last switched-on one: with A on, B on and
        // C off, B still draws during the wiring.
        if (!node->next)
            break;
        node->renderer->render(mTextureSet, kWiringSeconds);
    }
}

void RenderPath::render(float seconds, const PassObserver& afterPass)
{
    mTextureSet->resetCursor();
    for (Node* node = mFirst.get(); node; node = node->next.get()) {
        if (!node->enabled)
            continue;
        node->renderer->render(mTextureSet, seconds);
        if (afterPass)
            afterPass(*node->renderer);
    }
}

RenderPath::Node* RenderPath::findNode(const Renderer* renderer) const
{
    for (Node* node = mFirst.get(); node; node = node->next.get())
        if (node->renderer == renderer)
            return node;
    return nullptr;
}

bool RenderPath::setEnabled(const Renderer* renderer, bool enabled)
{
    Node* node = findNode(renderer);
    if (!node)
        return false;
    if (node->enabled == enabled)
        return true;
    node->enabled = enabled;
    // The flag is set before the rewiring, so the renderer's own updateTextures, run by that
    // wiring when the node is on, sees the change.
    node->renderer->mEnabledChanged = true;
    updateRenderTargets();
    return true;
}
