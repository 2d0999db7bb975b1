#pragma once

#include "World/EntityType.h"

class RendererGame;

// The combo display of the game renderer, drawn in camera space right after
// the entities: the copies of the items picked up so far, one ring per colour
// asked for (filled rings at full colour, the one asked for next pulsing,
// those still to come dim), the reward turning at the end of the row, the
// plus and equals signs between them and the time bar above, which shrinks as
// the time runs out. The display grows in over the first second of a combo
// and shrinks away over the second after a failure.
//
// What is shown and where comes from the combo manager; the renderer keeps
// only the turn of the reward and of the copies, which steps on in every
// frame that shows a reward. A part whose type has no model is skipped (said
// once); a part shrunk to nothing is not drawn.
class RendererGameCombo
{
public:
    static constexpr float kDimBrightness = 0.3f;
    static constexpr float kTimerStep = 2.5f;

    static void install(RendererGame& renderer);
    static void renderCombo(RendererGame& renderer);

    // The size of the whole display, 0 to 1: growing over the first second of
    // the combo, shrinking over the second after a failure (failTime > 0).
    static float growFactor(float elapsed, float failTime);
    // The brightness of ring `slot` while slot `current` is asked for: 1 for
    // a filled slot, a pulse between 0.3 and 1 for the current one, 0.3 for
    // those still to come.
    static float ringBrightness(unsigned int slot, unsigned int current, float elapsed);
    // The time bar's width as a share of its full width: the time left, 0 once
    // it is up; a limit of 0 (or one that is not a number) leaves it empty.
    static float timeBarWidth(float elapsed, float timeLimit);
    // The model a type is drawn with in the display: its third level of detail
    // when it has levels, else its only model; null when that is missing.
    static EntityType::ConstVertexArrayObjectPtr displayModel(const EntityType& type);

    // The turn, in degrees, of the reward and of the copies; kept for the
    // program's whole run.
    static float sTimer;
};
