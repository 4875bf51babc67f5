/*
 * Answers a path choice exactly once: null resolves as JSON null, valid UTF-8 as a JSON string,
 * and other bytes reject, since JSON text cannot carry them.
 */
#include "mirvane/shell/chosen_path.h"

#include <string>

#include "json_text.h"
#include "mirvane/shell/dispatcher.h"
#include "utf8.h"

namespace mirvane::shell {

void answer_chosen_path(AnswerChannel& answer, const char* path)
{
    if (path == nullptr) {
        answer.resolve("null");
        return;
    }
    std::string chosen(path);
    if (utf8::is_valid(chosen))
        answer.resolve(json_string(chosen));
    else
        answer.reject(rejection_text("The chosen path is not valid UTF-8: " + chosen));
}

}  // namespace mirvane::shell
