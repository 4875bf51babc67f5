/*
 * Carries out the page's requests to open an address or to show a file in its folder. Each handler
 * reads its one argument, checks it, calls the platform function and answers the call once on
 * whichever path it leaves by. The service also brings the page script that turns link clicks into
 * open_url calls.
 */
#include "mirvane/shell/opener_scope.h"
#include "mirvane/shell/services.h"
#include "page_scripts.h"
#include "platform.h"
#include "service_args.h"

namespace mirvane::shell {

namespace {

void answer(const ServiceCall& call, const Result<void>& done)
{
    if (done)
        call.answer->resolve("null");
    else
        call.answer->reject(rejection_text(done.error_text()));
}

void open_url(ServiceCall call)
{
    std::string url;
    // On false, required_text has already rejected the call, so a second answer here would be
    // wrong.
    if (!required_text(call, "url", url))
        return;
    if (holds_control_character(url)) {
        call.answer->reject(rejection_text("Not allowed to open url " + url + ": it holds a control character"));
        return;
    }
    // A null scope, or one with no matching allow entry, refuses the address, and a matching deny
    // entry wins over an allow entry.
    if (!url_in_scope(call.scope, url)) {
        call.answer->reject(rejection_text("Not allowed to open url " + url));
        return;
    }
    answer(call, platform::open_with_default_handler(url));
}

void reveal_item_in_dir(ServiceCall call)
{
    std::string path;
    if (!required_text(call, "path", path))
        return;
    if (holds_control_character(path)) {
        call.answer->reject(rejection_text("Not allowed to reveal " + path + ": it holds a control character"));
        return;
    }
    answer(call, platform::reveal_in_folder(path));
}

}  // namespace

Result<Service> opener_service()
{
    return build_service("opener", std::string(kOpenerScript),
                         {{"open_url", open_url}, {"reveal_item_in_dir", reveal_item_in_dir}});
}

}  // namespace mirvane::shell
