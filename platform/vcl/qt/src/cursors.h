// The VCL's cursors as Qt's shapes.
#pragma once

#include <Qt>

#include "vcl/graphics.h"

Qt::CursorShape CursorShapeOf(TCursor cursor);
