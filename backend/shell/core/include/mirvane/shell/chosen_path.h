#pragma once

#include "command_call.h"

namespace mirvane::shell {

// Answers a file chooser's call: the chosen path as a JSON string, null when
// the user cancelled. A path whose bytes are not UTF-8 cannot travel to the
// page as text without naming another file, so the call is refused instead.
void answer_chosen_path(AnswerChannel& answer, const char* path);

}  // namespace mirvane::shell
