#pragma once
// Creating the program's windows: the main window first, then every other window in a fixed
// order. Each lives until the program ends and is shown on demand; the main window owns them.

#include <memory>

namespace tw {

class TForm1;

// The main window and, registered with it in creation order, every other window.
std::unique_ptr<TForm1> CreateForms();

// The program's start before its event loop: the splash shown and painted, the application's
// name and icon, then every window (CreateForms). The main window is not shown yet.
std::unique_ptr<TForm1> StartProgram();

}  // namespace tw
