#include "ui_common/outer_size.h"

#include <QMainWindow>
#include <QWindow>
#include <QtTest>

// A window's outer size, frame included, as the report windows are given theirs. The offscreen
// platform frames a window by 2 pixels on each side once it is shown.
class tst_outer_size : public QObject
{
    Q_OBJECT
private slots:
    void sizeGivenBeforeTheFrameHoldsOnceFramed();
    void givenAgainKeepsTheOuterSize();
};

void tst_outer_size::sizeGivenBeforeTheFrameHoldsOnceFramed()
{
    // As under a window manager, which frames a window only after it was shown and sized.
    QMainWindow w;
    ui::setOuterSizeTwips(&w, 9795, 9330);
    QCOMPARE(w.size(), QSize(653, 622)); // no frame yet
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.windowHandle()->frameMargins() != QMargins()); // the platform framed it
    QTRY_COMPARE(w.frameGeometry().size(), QSize(653, 622));
}

void tst_outer_size::givenAgainKeepsTheOuterSize()
{
    QMainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ui::setOuterSizeTwips(&w, 8475, 8850);
    QCOMPARE(w.frameGeometry().size(), QSize(565, 590));
    ui::setOuterSizeTwips(&w, 8475, 8850);
    QCOMPARE(w.frameGeometry().size(), QSize(565, 590));

    // The user's own size stays until the next one given.
    w.resize(300, 300);
    w.move(40, 40);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), QSize(300, 300));
    ui::setOuterSizeTwips(&w, 8475, 8850);
    QCOMPARE(w.frameGeometry().size(), QSize(565, 590));
}

QTEST_MAIN(tst_outer_size)
#include "tst_outer_size.moc"
