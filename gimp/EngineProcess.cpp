/*
 * Spawns the program with both output pipes and runs a private GLib main loop until both pipes
 * end. Standard output is read line by line and handed to the caller as each line arrives,
 * standard error is spliced into a memory stream, and a timer calls the caller's waiting callback
 * in the meantime. Waiting is the state all callbacks share, and its pipe count stops the loop
 * when it reaches zero. Only after the loop ends is the child reaped for its exit status or
 * signal.
 */
#include "EngineProcess.h"

#include <gio/gio.h>

#include <csignal>
#include <sys/prctl.h>

namespace gimpplugin {
namespace {

constexpr guint kWaitingInterval = 100; // milliseconds

// The run's state while the main loop reads the child's two pipes.
struct Waiting {
    GMainLoop* loop = nullptr;
    const std::function<void()>* whileWaiting = nullptr;
    const std::function<void(const std::string&)>* onLine = nullptr;
    GDataInputStream* lines = nullptr; // standard output
    GOutputStream* errors = nullptr; // standard error, gathered in memory
    std::string output;
    std::string readError;
    // PipeDone decrements this and quits the loop at zero, so the loop ends only once both pipes
    // are finished.
    int pipesOpen = 2;
};

void EndWithParent(gpointer)
{
    // Runs in the child between fork and exec; the kernel then sends SIGTERM to the child when the
    // parent thread ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void PipeDone(Waiting& waiting, GError* error)
{
    if (error != nullptr) {
        // Read errors of both pipes are concatenated here and later appended to the standard-error
        // text.
        waiting.readError += error->message;
        g_error_free(error);
    }
    if (--waiting.pipesOpen == 0)
        g_main_loop_quit(waiting.loop);
}

void LineRead(GObject* source, GAsyncResult* result, gpointer data)
{
    auto& waiting = *static_cast<Waiting*>(data);
    GError* error = nullptr;
    gsize length = 0;
    gchar* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, &error);
    if (line == nullptr) {
        PipeDone(waiting, error);
        return;
    }
    const std::string text(line, length);
    g_free(line);
    // The line goes into the full output with its newline restored, and the next read starts only
    // after onLine returns, so lines reach the caller strictly in order.
    waiting.output += text + "\n";
    (*waiting.onLine)(text);
    g_data_input_stream_read_line_async(waiting.lines, G_PRIORITY_DEFAULT, nullptr, LineRead, data);
}

void ErrorsRead(GObject* source, GAsyncResult* result, gpointer data)
{
    GError* error = nullptr;
    g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error);
    PipeDone(*static_cast<Waiting*>(data), error);
}

gboolean Tick(gpointer data)
{
    (*static_cast<Waiting*>(data)->whileWaiting)();
    return G_SOURCE_CONTINUE;
}

std::string Gathered(GOutputStream* memory)
{
    auto* stream = G_MEMORY_OUTPUT_STREAM(memory);
    const auto* data = static_cast<const char*>(g_memory_output_stream_get_data(stream));
    return std::string(data != nullptr ? data : "", g_memory_output_stream_get_data_size(stream));
}

} // namespace

EngineOutcome RunEngine(const std::vector<std::string>& arguments, const std::function<void()>& whileWaiting,
    const std::function<void(const std::string&)>& onLine)
{
    std::vector<const gchar*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    EngineOutcome outcome;
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(
        GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    g_subprocess_launcher_set_child_setup(launcher, EndWithParent, nullptr, nullptr);
    GError* error = nullptr;
    GSubprocess* child = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    // On a failed spawn, exited stays false and status -1, and errors carries GLib's reason.
    if (child == nullptr) {
        outcome.errors = error->message;
        g_error_free(error);
        return outcome;
    }

    // A new context pushed as thread default makes the async reads and the timer dispatch only
    // inside this loop.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Waiting waiting;
    waiting.loop = g_main_loop_new(context, FALSE);
    waiting.whileWaiting = &whileWaiting;
    waiting.onLine = &onLine;
    waiting.lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(child));
    waiting.errors = g_memory_output_stream_new_resizable();
    g_data_input_stream_read_line_async(waiting.lines, G_PRIORITY_DEFAULT, nullptr, LineRead, &waiting);
    // The splice closes both the pipe and the memory stream when it finishes, and Gathered reads
    // the stream only after the loop has ended.
    g_output_stream_splice_async(waiting.errors, g_subprocess_get_stderr_pipe(child),
        GOutputStreamSpliceFlags(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
        G_PRIORITY_DEFAULT, nullptr, ErrorsRead, &waiting);
    GSource* ticks = g_timeout_source_new(kWaitingInterval);
    g_source_set_callback(ticks, Tick, &waiting, nullptr);
    g_source_attach(ticks, context);
    g_main_loop_run(waiting.loop);
    g_source_destroy(ticks);
    g_source_unref(ticks);

    outcome.output = std::move(waiting.output);
    outcome.errors = Gathered(waiting.errors) + waiting.readError;
    // Both pipes are closed: the program has ended, or is about to.
    if (g_subprocess_wait(child, nullptr, nullptr)) {
        outcome.exited = g_subprocess_get_if_exited(child);
        outcome.status = outcome.exited ? g_subprocess_get_exit_status(child) : -1;
        outcome.signal = g_subprocess_get_if_signaled(child) ? g_subprocess_get_term_sig(child) : 0;
    }
    g_object_unref(waiting.lines);
    g_object_unref(waiting.errors);
    g_main_loop_unref(waiting.loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(child);
    return outcome;
}

} // namespace gimpplugin
