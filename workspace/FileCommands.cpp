// Placeholder: the file commands land in their own change.
#include "workspace/FileCommands.h"

#include "workspace/DocumentSlots.h"

namespace tw {

TFileCommands::TFileCommands(TDocumentSlots& documents, QObject* parent)
    : QObject(parent), slots_(documents) {}
bool TFileCommands::NewDocument() { return false; }
void TFileCommands::Open() {}
bool TFileCommands::openfile(const QString&) { return false; }
bool TFileCommands::confirm_save() { return true; }
bool TFileCommands::SaveDocument() { return false; }
bool TFileCommands::SaveDocumentAs() { return false; }
void TFileCommands::CloseDocument() {}
bool TFileCommands::CloseQuery() { return true; }

}  // namespace tw
