// The stored layout was drawn for a narrower font than the ones a Linux
// desktop has: widening the form and its controls by one factor, so that
// every caption fits, keeps their relative placement.
#pragma once

#include "vcl/forms.h"

// The factor (at least 1) by which the widest caption of form's controls
// overflows its control.
double CaptionOverflow(TForm& form);
// Multiplies the left edges and widths of form and its controls by factor;
// heights and tops stay.
void WidenLayout(TForm& form, double factor);
