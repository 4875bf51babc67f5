/*
 * Starts the application: registers the services and the command handler, builds the context on a
 * separate thread, then runs the shell on the calling thread. The two threads share one ContextJob
 * without a lock, which works because the caller touches it again only after the join. A failure
 * on the way prints to stderr and exits with kStartFailed.
 */
#include "run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <source_location>
#include <string>

#include "command_call.h"
#include "mirvane/shell/builder.h"
#include "mirvane/shell/services.h"

namespace mirvane {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
// A failed start ends the process with this code, a fatal error too.
constexpr int kStartFailed = 101;

// The default argument is evaluated at the call, so the printed file and line are those of the
// caller.
[[noreturn]] void fatal(const std::string& text, std::source_location place = std::source_location::current())
{
    std::fprintf(stderr, "mirvane: fatal: %s (at %s:%u)\n", text.c_str(), place.file_name(), place.line());
    std::exit(kStartFailed);
}

void add_service(shell::Builder& builder, Result<shell::Service> service)
{
    if (!service)
        fatal("valid plugin: " + service.error_text());
    if (auto added = builder.register_service(std::move(service.value())); !added)
        fatal("valid plugin: " + added.error_text());
}

// Lives on the stack of context_from_thread. An empty context after the join is the sign that
// building failed.
struct ContextJob {
    GeneratedParts generated;
    shell::EmbeddedFrontend frontend;
    std::optional<shell::AppContext> context;
};

void* build_context(void* data)
{
    auto* job = static_cast<ContextJob*>(data);
    // Linux allows 16 bytes with the terminator; this name has 15 characters and just fits.
    pthread_setname_np(pthread_self(), "gen-app-context");
    // An exception that left the thread's entry function would terminate the process before the
    // caller could report the failure.
    try {
        auto context = job->generated.context(std::move(job->frontend));
        if (context)
            job->context = std::move(context.value());
        else
            std::fprintf(stderr, "mirvane: building the application context failed: %s\n", context.error_text().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mirvane: building the application context failed: %s\n", error.what());
    }
    return nullptr;
}

shell::AppContext context_from_thread(GeneratedParts generated)
{
    ContextJob job{generated, generated.frontend(), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextStack);
    pthread_t thread;
    // pthread_create returns its error code instead of setting errno, hence strerror(created)
    // below.
    int created = pthread_create(&thread, &attributes, build_context, &job);
    pthread_attr_destroy(&attributes);
    if (created != 0)
        fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(created));
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::fputs("mirvane: the generated application context failed during its creation\n", stderr);
        std::exit(kStartFailed);
    }
    return std::move(*job.context);
}

}  // namespace

void run(GeneratedParts generated)
{
    shell::Builder builder;
    add_service(builder, shell::dialog_service());
    add_service(builder, shell::fs_service());
    add_service(builder, shell::opener_service());
    builder.set_command_handler(dispatch_command);

    shell::AppContext context = context_from_thread(generated);
    if (auto ran = builder.run(std::move(context)); !ran)
        fatal("error while running the application: " + ran.error_text());
}

}  // namespace mirvane
