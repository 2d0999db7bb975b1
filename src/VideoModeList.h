#pragma once

#include "Settings/Enum.h"
#include "Settings/Resolution.h"

#include <memory>
#include <string>
#include <vector>

// The display modes the window offers in the options: one option per video
// mode the monitor reports, each (width, height, colour bits) once, at most 200.
namespace VideoModeList {

constexpr std::size_t MAX_MODES = 200;

// "1920x1080 24 Bit" and a newline for a mode with 8 bits per colour.
std::string label(const Resolution& mode);

// The options for the modes, in the monitor's order, without repeats (the
// window system lists a mode once per refresh rate).
std::shared_ptr<Enum<Resolution>> options(const std::vector<Resolution>& modes);

// The resolution the window opens with: the stored one, or 640x480 with the
// desktop's colour bits when the stored one cannot make a window (a side of 0
// or beyond what any display takes, wider or higher than the largest of the
// monitor's modes, colour bits beyond 16). Sets problem to a description of
// what was wrong.
Resolution usable(const Resolution& stored, const Resolution& fallback, const Resolution& largest,
                  std::string& problem);

// The largest width and the largest height among the modes; all 0 for none.
Resolution largest(const std::vector<Resolution>& modes);

} // namespace VideoModeList
