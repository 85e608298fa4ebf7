#pragma once
// TVX: the face control at the left of the message box and of most dialogs.
// It shows one face picture, optionally mirrored, always at the picture's size,
// and never takes the keyboard focus.

#include "desktop/MessageBoxLayout.h"

#include <QWidget>

namespace vexa {

class TVX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Face READ FaceIndex WRITE SetFaceIndex)
    Q_PROPERTY(bool Mirror READ Mirror WRITE SetMirror)

public:
    explicit TVX(QWidget* parent = nullptr);

    TFaces Face() const { return face_; }
    void SetFace(TFaces value);
    bool Mirror() const { return mirror_; }
    void SetMirror(bool value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int FaceIndex() const { return face_; }
    void SetFaceIndex(int value) { SetFace(static_cast<TFaces>(value)); }

    TFaces face_ = feHappy;
    bool mirror_ = false;
};

} // namespace vexa
