// The line editor of a node's label, as it opens.
#pragma once

#include <cstddef>
#include <string>

class QWidget;

// Selects the first bytes of text (the label the editor shows) and puts
// the cursor at the end of the selection, so that typing replaces it.
void SelectLabelPart(QWidget* editor, const std::string& text, std::size_t bytes);
