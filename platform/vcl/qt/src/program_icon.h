// The program's icon (the MAINICON resource, vcl/resources.h) as the
// icon of its windows.
#pragma once

void SetUpProgramIcon();
