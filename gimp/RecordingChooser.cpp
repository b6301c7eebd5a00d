/*
 * Shows a modal GTK file chooser for a recording and returns the chosen path. It starts GIMP's UI,
 * offers a JSON filter and an all-files filter, and preselects the last file or the home folder.
 * It then blocks in gtk_dialog_run until the user answers.
 */
#include "RecordingChooser.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

namespace gimpplugin {

std::optional<std::string> ChooseRecording(const std::optional<std::string>& lastFile)
{
    // Must run before any GTK widget is created in the plug-in process.
    gimp_ui_init("dozerid-gimp", FALSE);
    GtkWidget* chooser = gtk_file_chooser_dialog_new("Replay Recording", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, "_Replay", GTK_RESPONSE_ACCEPT, nullptr);
    // Pressing Enter triggers Replay.
    gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    GtkFileFilter* recordings = gtk_file_filter_new();
    gtk_file_filter_set_name(recordings, "Dozerid recordings (*.json)");
    gtk_file_filter_add_pattern(recordings, "*.json");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), recordings);
    GtkFileFilter* everything = gtk_file_filter_new();
    gtk_file_filter_set_name(everything, "All files");
    gtk_file_filter_add_pattern(everything, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), everything);
    // The recording played last, else the home folder.
    if (lastFile)
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), lastFile->c_str());
    else
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), g_get_home_dir());
    // Keeps the chooser above GIMP's window.
    gimp_window_set_transient(GTK_WINDOW(chooser));

    std::optional<std::string> chosen;
    // Any other response, including closing the window, leaves chosen empty.
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        // The filename can be null, for example for a non-local file; chosen then stays empty.
        if (path != nullptr)
            chosen = path;
        g_free(path);
    }
    // The dialog is destroyed whichever answer was given.
    gtk_widget_destroy(chooser);
    return chosen;
}

} // namespace gimpplugin
