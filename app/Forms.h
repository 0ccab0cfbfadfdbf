#pragma once
// Creating the program's windows: the main window, with every other window registered in a
// fixed order and made when first asked for. Each then lives until the program ends and is
// shown on demand; the main window owns them.

#include <memory>

namespace tw {

class TForm1;

// The main window and, registered with it, every other window; the clipboard history and
// the custom button dialog (which the tag toolbar's Custom page works through) from the start.
std::unique_ptr<TForm1> CreateForms();

// The program's start before its event loop: the splash shown and painted, the application's
// name and icon, then the windows (CreateForms). The main window is not shown yet.
std::unique_ptr<TForm1> StartProgram();

}  // namespace tw
