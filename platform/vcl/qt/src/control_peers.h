// The peers of the standard controls (vcl/std_ctrls.h, vcl/ext_ctrls.h,
// vcl/com_ctrls.h) on Qt widgets. A click, a choice or typed text comes
// back as the notifications vcl/peer.h lists; focus and keys are handed
// to the control as window messages, as plain windows hand them.
#pragma once

#include <QFont>
#include <memory>

#include "vcl/peer.h"

std::unique_ptr<TWindowPeer> MakeControlPeer(TWinControl& control, TControlKind kind);
// The Qt font of a control's font: its family, pixel height and style.
QFont QtFontOf(const TFont& font);
