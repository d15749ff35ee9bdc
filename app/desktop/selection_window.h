#pragma once
// The selection window as the main window opens it for a work command: its requests for
// the rating-curve choice, the plot list, the Flumo export and the window that follows it
// connected to the windows and the core work that serve them.

#include <QString>

namespace kovu3 {

class Anamenu;
class FormSec;

// Makes FormSec for the command whose caption is `title`, served by `main`.
FormSec* MakeSelectionWindow(Anamenu& main, const QString& title);

}  // namespace kovu3
