/*
 * Turns the page's dialog calls into platform requests. Each command reads its arguments into a
 * request and, only if they all read well, hands it on together with the call's answer channel.
 * From then on the platform code owes the answer, which comes once the user has responded.
 */
#include "mirvane/shell/services.h"
#include "page_scripts.h"
#include "platform.h"
#include "service_args.h"

namespace mirvane::shell {

namespace {

void message(ServiceCall call)
{
    platform::MessageRequest request;
    std::string kind, buttons;
    if (!required_text(call, "message", request.message) || !optional_text(call, "title", request.title) ||
        !optional_text(call, "kind", kind) || !optional_text(call, "buttons", buttons))
        return;
    // The match is exact and unknown words are not refused: "warning" gives Warning, while
    // "Warning" or an absent kind gives Info. Buttons fall back to Ok in the same way.
    request.kind = kind == "warning" ? platform::MessageKind::Warning
                   : kind == "error" ? platform::MessageKind::Error
                                     : platform::MessageKind::Info;
    request.buttons = buttons == "OkCancel" ? platform::Buttons::OkCancel
                      : buttons == "YesNo"  ? platform::Buttons::YesNo
                                            : platform::Buttons::Ok;
    platform::show_message(std::move(request), std::move(call.answer));
}

// Stops at the first argument that cannot be read, which may leave the request half filled;
// callers drop it on false.
bool file_request(const ServiceCall& call, platform::FileRequest& request)
{
    return optional_text(call, "title", request.title) && optional_flag(call, "directory", request.directory) &&
           optional_text(call, "defaultPath", request.default_path);
}

void open(ServiceCall call)
{
    platform::FileRequest request;
    if (file_request(call, request))
        platform::choose_path_to_open(std::move(request), std::move(call.answer));
}

// Reads "directory" as open does, but choose_path_to_save ignores it.
void save(ServiceCall call)
{
    platform::FileRequest request;
    if (file_request(call, request))
        platform::choose_path_to_save(std::move(request), std::move(call.answer));
}

}  // namespace

Result<Service> dialog_service()
{
    return build_service("dialog", std::string(kDialogScript),
                         {{"message", message}, {"open", open}, {"save", save}});
}

}  // namespace mirvane::shell
