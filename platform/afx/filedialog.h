// The standard Open dialog: an existing file chosen under a title and a
// list of filters, each its text with the patterns in parentheses
// ("Wave Files (*.wav)"). "*.*" matches every file, as the filter texts of
// document types mean it, names without a dot included.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace afx {

struct OpenFileRequest {
    std::string title;
    std::vector<std::string> filters; // the first is selected
};

// The chosen file, or nothing when the user cancelled.
std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request, QWidget* parent);

// Replaces the dialog, for tests: the handler gets the request and answers
// for the user. Returns the previous handler; an empty one restores the
// dialog.
using OpenFileDialogHandler = std::function<std::optional<std::string>(const OpenFileRequest&)>;
OpenFileDialogHandler SetOpenFileDialogHandler(OpenFileDialogHandler handler);

} // namespace afx
