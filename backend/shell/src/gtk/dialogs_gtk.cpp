// Native message boxes and file choosers. Each answers when the user has
// chosen; the main loop keeps running meanwhile.

#include "mirvane/shell/chosen_path.h"
#include "gtk_shell.h"
#include "mirvane/shell/dispatcher.h"
#include "platform.h"

namespace mirvane::shell::platform {

namespace {

// What a dialog needs after the function that opened it has returned. It is allocated when the
// handler is connected and freed by the response handler.
struct Pending {
    std::shared_ptr<AnswerChannel> answer;
    Buttons buttons;
};

// Info leaves the switch for the shared return, so a value outside the enum also ends as an info
// box.
GtkMessageType message_type(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return GTK_MESSAGE_WARNING;
    case MessageKind::Error:
        return GTK_MESSAGE_ERROR;
    case MessageKind::Info:
        break;
    }
    return GTK_MESSAGE_INFO;
}

GtkButtonsType buttons_type(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return GTK_BUTTONS_OK_CANCEL;
    case Buttons::YesNo:
        return GTK_BUTTONS_YES_NO;
    case Buttons::Ok:
        break;
    }
    return GTK_BUTTONS_OK;
}

// Shared by opening and saving. It shows the chooser and returns at once; the response handler
// answers later and then releases both the pending state and the chooser.
void choose_path(FileRequest request, GtkFileChooserAction action, std::shared_ptr<AnswerChannel> answer)
{
    // A null title leaves the choice of title to GTK. The pointer stays valid because request
    // lives until this function ends.
    const char* title = request.title.empty() ? nullptr : request.title.c_str();
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        title, main_window(), action, action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    if (!request.default_path.empty()) {
        GFile* file = g_file_new_for_path(request.default_path.c_str());
        // Saving proposes a file name, so "memo.txt" appears in the name field; the other actions
        // take the path as the folder to start in.
        if (action == GTK_FILE_CHOOSER_ACTION_SAVE)
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), request.default_path.c_str());
        else
            gtk_file_chooser_set_current_folder_file(GTK_FILE_CHOOSER(chooser), file, nullptr);
        g_object_unref(file);
    }
    auto* pending = new Pending{std::move(answer), Buttons::Ok};
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        // Takes ownership back from the signal data, so the state is freed however the handler
        // ends. This relies on the handler running once per dialog.
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        // Only an accepted chooser has a path to report. Cancelling or closing leaves null, which
        // answer_chosen_path turns into a JSON null; g_free accepts null as well.
        char* path = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)) : nullptr;
        answer_chosen_path(*pending->answer, path);
        g_free(path);
        // Drops the reference from gtk_file_chooser_native_new, which has kept the chooser alive
        // since choose_path returned. It comes last because the path is read from the dialog.
        g_object_unref(dialog);
    }), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace

// Shows the box without blocking; the answer is the JSON text true or false, sent from the
// response handler.
void show_message(MessageRequest request, std::shared_ptr<AnswerChannel> answer)
{
    // The message is passed as an argument to "%s", not as the format itself, so a text such as
    // "50% done" is shown as written.
    GtkWidget* dialog = gtk_message_dialog_new(main_window(), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               message_type(request.kind), buttons_type(request.buttons), "%s",
                                               request.message.c_str());
    if (!request.title.empty())
        gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    // Enter takes the first choice, as the system boxes of other desktops do.
    if (request.buttons == Buttons::OkCancel)
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    else if (request.buttons == Buttons::YesNo)
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    auto* pending = new Pending{std::move(answer), request.buttons};
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        // OK and Yes count as agreement. Cancel, No and closing the window, which GTK reports as a
        // delete event, all give false, even for a box with only an OK button.
        bool yes = response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES;
        pending->answer->resolve(yes ? "true" : "false");
        // GTK does not close a message dialog on a response by itself, so the box is destroyed
        // here.
        gtk_widget_destroy(GTK_WIDGET(box));
    }), pending);
    gtk_widget_show(dialog);
}

void choose_path_to_open(FileRequest request, std::shared_ptr<AnswerChannel> answer)
{
    // The directory flag switches the chooser from files to folders; either way a single path is
    // answered.
    auto action = request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    choose_path(std::move(request), action, std::move(answer));
}

void choose_path_to_save(FileRequest request, std::shared_ptr<AnswerChannel> answer)
{
    choose_path(std::move(request), GTK_FILE_CHOOSER_ACTION_SAVE, std::move(answer));
}

}  // namespace mirvane::shell::platform
