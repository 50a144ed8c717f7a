// Renaming items through label edits. After loading, the control's own
// handler stands in OnEdited and runs the host's first.
#include "control/nestora.h"

TTVEditedEvent TNestora::InternalOnEditedEvent() const {
  // Events compare by object and method: every binding made here is equal.
  return TTVEditedEvent(const_cast<TNestora*>(this), &TNestora::InternalOnEdited);
}

TTVEditedEvent TNestora::GetOnEdited() const {
  return OnEdited == InternalOnEditedEvent() ? FSavedOnEdited : OnEdited;
}

void TNestora::InternalOnEdited(TObject* Sender, TTreeNode* Node, std::string& S) {
  // The host's handler runs first and may change the name.
  FSavedOnEdited(Sender, Node, S);
}
