// The face control: eight distinct pictures, mirroring, fixed size, no focus.

#include "desktop/FacePictures.h"
#include "desktop/VX.h"

#include <QtTest>

using namespace vexa;

namespace {

// Each grab is brought to one pixel format, so two grabs, and a grab and its mirrored() copy,
// compare pixel for pixel.
QImage Grab(TVX& vx)
{
    return vx.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class FaceControlTest : public QObject {
    Q_OBJECT

private slots:
    void everyFaceIsItsOwnPicture()
    {
        // Each pair a < b is compared once, so n faces take n(n-1)/2 comparisons.
        for (int a = 0; a < FaceCount; ++a) {
            const QImage& picture = FacePicture(static_cast<TFaces>(a));
            QCOMPARE(picture.size(), QSize(FacePictureWidth, FacePictureHeight));
            QVERIFY(picture.pixelColor(0, 0).alpha() == 0);  // corners show the parent
            QVERIFY(picture.pixelColor(48, 44).alpha() == 255);
            for (int b = a + 1; b < FaceCount; ++b)
                QVERIFY2(picture != FacePicture(static_cast<TFaces>(b)), qPrintable(QString("%1 vs %2").arg(a).arg(b)));
        }
    }

    void mirrorFlipsThePicture()
    {
        TVX vx;
        vx.SetFace(feWarning);  // the badge sits at one side, so the picture is not symmetric
        const QImage plain = Grab(vx);
        vx.SetMirror(true);
        QVERIFY(vx.Mirror());
        const QImage mirrored = Grab(vx);
        QVERIFY(plain != mirrored);
        // mirrored(true, false) flips left to right only, so the mirror is a horizontal flip and
        // not a rotation.
        QCOMPARE(mirrored, plain.mirrored(true, false));
    }

    void keepsThePictureSizeAndNeverTakesFocus()
    {
        TVX vx;
        QCOMPARE(vx.Face(), feHappy);
        QVERIFY(!vx.Mirror());
        vx.resize(300, 20);
        // The resize to 300 by 20 is ignored, and the control keeps the picture's size.
        QCOMPARE(vx.size(), QSize(FacePictureWidth, FacePictureHeight));
        QCOMPARE(vx.focusPolicy(), Qt::NoFocus);
        // Face must be a declared property: a dynamic one would leave Face() at feHappy.
        vx.setProperty("Face", int(feSad));
        QCOMPARE(vx.Face(), feSad);
    }
};

QTEST_MAIN(FaceControlTest)
#include "FaceControlTest.moc"
