#include "EngineProcess.h"

#include <gio/gio.h>

#include <csignal>
#include <sys/prctl.h>

namespace gimpplugin {
namespace {

constexpr guint kWaitingInterval = 100; // milliseconds

struct Waiting {
    GMainLoop* loop;
    const std::function<void()>* whileWaiting;
    GBytes* output = nullptr;
    GBytes* errors = nullptr;
    GError* error = nullptr;
};

void EndWithParent(gpointer)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void Communicated(GObject* source, GAsyncResult* result, gpointer data)
{
    auto& waiting = *static_cast<Waiting*>(data);
    g_subprocess_communicate_finish(
        G_SUBPROCESS(source), result, &waiting.output, &waiting.errors, &waiting.error);
    g_main_loop_quit(waiting.loop);
}

gboolean Tick(gpointer data)
{
    (*static_cast<Waiting*>(data)->whileWaiting)();
    return G_SOURCE_CONTINUE;
}

std::string Take(GBytes* bytes)
{
    if (bytes == nullptr)
        return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string taken(data != nullptr ? data : "", size);
    g_bytes_unref(bytes);
    return taken;
}

} // namespace

EngineOutcome RunEngine(const std::vector<std::string>& arguments, const std::function<void()>& whileWaiting)
{
    std::vector<const gchar*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    EngineOutcome outcome;
    GSubprocessLauncher* launcher
        = g_subprocess_launcher_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    g_subprocess_launcher_set_child_setup(launcher, EndWithParent, nullptr, nullptr);
    GError* error = nullptr;
    GSubprocess* child = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    if (child == nullptr) {
        outcome.errors = error->message;
        g_error_free(error);
        return outcome;
    }

    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Waiting waiting {g_main_loop_new(context, FALSE), &whileWaiting};
    g_subprocess_communicate_async(child, nullptr, nullptr, Communicated, &waiting);
    GSource* ticks = g_timeout_source_new(kWaitingInterval);
    g_source_set_callback(ticks, Tick, &waiting, nullptr);
    g_source_attach(ticks, context);
    g_main_loop_run(waiting.loop);
    g_source_destroy(ticks);
    g_source_unref(ticks);

    outcome.output = Take(waiting.output);
    outcome.errors = Take(waiting.errors);
    if (waiting.error != nullptr) {
        outcome.errors += waiting.error->message;
        g_error_free(waiting.error);
    } else if (g_subprocess_wait(child, nullptr, nullptr)) {
        outcome.exited = g_subprocess_get_if_exited(child);
        outcome.status = outcome.exited ? g_subprocess_get_exit_status(child) : -1;
        outcome.signal = g_subprocess_get_if_signaled(child) ? g_subprocess_get_term_sig(child) : 0;
    }
    g_main_loop_unref(waiting.loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(child);
    return outcome;
}

} // namespace gimpplugin
