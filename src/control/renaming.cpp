// Renaming items through label edits.
#include "control/nestora.h"

void TNestora::InternalOnEdited(TObject* Sender, TTreeNode* Node, std::string& S) {
  // The host's handler runs first and may change the name.
  FSavedOnEdited(Sender, Node, S);
}
