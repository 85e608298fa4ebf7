#pragma once
// The "File info" page: the fields of one file's header laid out as the page
// always was (positions in dialog units of the page's font), read-only.

#include "shellext/FileInfoContent.h"

#include <QWidget>

namespace vexa {

class TFileInfoPage : public QWidget {
public:
    explicit TFileInfoPage(const TFileInfoContent& content, QWidget* parent = nullptr);
};

} // namespace vexa
