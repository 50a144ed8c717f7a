// The control as NestoraTreeWidget hosts it: a TNestora that tells its
// widget of selection, activation and context-menu requests through the
// control's own dynamic methods, leaving every event free for the host.
#pragma once

#include "control/nestora.h"

class NestoraTreeWidget;

class THostedNestora : public TNestora {
 public:
  explicit THostedNestora(NestoraTreeWidget& host);

 protected:
  void Change(TTreeNode* node) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void WMContextMenu(TMessage& message) override;

 private:
  static std::string PathOf(TTreeNode* node);

  NestoraTreeWidget& FHost;
};
