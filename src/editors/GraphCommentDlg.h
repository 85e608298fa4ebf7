#pragma once
// TGraphCommentDlg: "Comment": the header and the comment of the graph log,
// shown with the log's facts (application description and version, start
// time, total time). The caller stores the two texts after OK.

#include "desktop/MemoEdit.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexa {

class TApplInfo;
class TGraphInfo;
class TVX;

class TGraphCommentDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int HeaderLength = 30;
    static constexpr int CommentLength = 250;
    static constexpr const char* Hint = "Enter a header and a comment for the current log. This information\n"
                                        "is stored in a saved log (.idl file) and also printed when you are\n"
                                        "printing the graph.";

    TGraphCommentDlg(const TGraphInfo& graph, const TApplInfo& appl, bool hintsShown, QWidget* parent = nullptr);

    // The texts as the log keeps them.
    std::string Header() const;
    std::string Comment() const;

    TVX* VX = nullptr;
    QLineEdit* edHeader = nullptr;
    TMemoEdit* meComment = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblStartTime = nullptr;
    QLabel* lblTotalTime = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    const TGraphInfo& graph_;
    const TApplInfo& appl_;
};

} // namespace vexa
