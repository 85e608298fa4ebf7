#pragma once
// The edit of an application code: at most 15 characters, shown as "*".

class QLineEdit;
class QWidget;

namespace vexa {

QLineEdit* MakeCodeEdit(QWidget* parent, int helpContext);

} // namespace vexa
