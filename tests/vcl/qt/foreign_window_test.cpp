// A control living in a window it did not create: a host program's own
// widget, given as the control's ParentWindow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "vcl/ext_ctrls.h"
#include "vcl/peer.h"
#include "vcl/qt_back_end.h"
#include "vcl/sysutils.h"

namespace {

TEST(ForeignWindowTest, AControlLivesInTheHostsWidgetAndMovesWithItsParentWindow) {
  BackEnd();  // the application, before any widget
  auto host = std::make_unique<QWidget>();
  auto other = std::make_unique<QWidget>();
  const HWND hostHandle = QtWindowHandle(host.get());
  EXPECT_EQ(QtWindowHandle(host.get()), hostHandle);
  EXPECT_NE(QtWindowHandle(other.get()), hostHandle);
  EXPECT_EQ(FindControl(hostHandle), nullptr) << "a foreign handle names no control";

  TPanel* panel = new TPanel(nullptr);
  panel->SetBounds(5, 6, 70, 40);
  panel->SetParentWindow(hostHandle);
  QWidget* shown = QtWidgetOf(*panel);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->parentWidget(), host.get());
  EXPECT_FALSE(shown->isWindow());
  EXPECT_EQ(shown->geometry(), QRect(5, 6, 70, 40));

  // A new parent window makes the window anew inside it.
  panel->SetParentWindow(QtWindowHandle(other.get()));
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_EQ(QtWidgetOf(*panel)->parentWidget(), other.get());

  // Once the host's widget is gone, no window can be made in it.
  other.reset();
  panel->DestroyHandle();
  EXPECT_THROW(panel->HandleNeeded(), Exception);
  EXPECT_FALSE(panel->HandleAllocated());
  TComponent::Free(panel);
}

}  // namespace
