/*
 * Checks that a list prepared by MobileScrollSupport scrolls under a finger, mouse or wheel while
 * its buttons still take taps. The fixture shows a real window with a long list; a test then
 * prepares it, sends input events, and reads the scroll bar and the recorded clicks. Preparation
 * covers the widgets present at the time of the call, so cards added or rebuilt later need another
 * call. In a prepared tree the outermost list has mode Stop, nested lists, cards and buttons have
 * Pass, and labels have Ignore.
 */
#include "ui/mobile_scroll_support.h"

#include "ui/pointer_mode.h"

#include "support/qt_print.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 600 × 800 window holding a list of forty 120 px rows, each a card with a label and a button.
class TouchList : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(600, 800);
        auto* window_layout = new QVBoxLayout(&window);
        window_layout->setContentsMargins(0, 0, 0, 0);
        list = new QScrollArea;
        list->setObjectName("List");
        list->setWidgetResizable(true);
        // A frame would take pixels from the viewport; without one the list shows the full 600 ×
        // 800.
        list->setFrameShape(QFrame::NoFrame);
        window_layout->addWidget(list);
        content = new QWidget;
        content->setObjectName("Content");
        rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // Forty rows of 120 px make 4800 px of content in an 800 px viewport, which leaves 4000 px
        // to scroll, far more than any drag here uses.
        for (int i = 0; i < 40; ++i) add_row(i);
        list->setWidget(content);
        window.show();
        // drag() needs the native window that show() creates. A failed assertion in SetUp() also
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPushButton* add_row(int i) {
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("Card%1").arg(i));
        card->setFixedHeight(120);
        auto* layout = new QHBoxLayout(card);
        auto* label = new QLabel(QStringLiteral("第%1行").arg(i), card);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        layout->addWidget(label);
        auto* button = new QPushButton(QStringLiteral("选择"), card);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        // With at least 50 px on either side of its centre, a 12 px move from there still ends on
        // the same button, as the tap test needs.
        button->setMinimumHeight(100);
        layout->addWidget(button);
        // The row number is captured by value, so each button reports its own row.
        QObject::connect(button, &QPushButton::clicked, [this, i] { clicks.append(i); });
        rows->addWidget(card);
        return button;
    }

    // Searches by name on each call, so after a rebuild it returns the new button and not a
    // deleted one.
    QPushButton* button(int i) {
        return content->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i));
    }
    QPoint centre_in_window(QWidget* w) { return w->mapTo(&window, w->rect().center()); }
    int scroll() const { return list->verticalScrollBar()->value(); }

    // Presses at the widget's centre, moves by `dy` in steps, releases where it ended.
    void drag(QWidget* on, int dy, int steps = 4) {
        // Events go to the window and not to the widget, so Qt picks the receiver under the point,
        // as it does for a real pointer.
        QWindow* handle = window.windowHandle();
        // Taken once before the press: the widget moves with the list during the drag, so its
        // centre would shift.
        const QPoint start = centre_in_window(on);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // The last step lands exactly on dy. For -200 in 4 steps the moves are -50, -100, -150 and
        // -200.
        for (int s = 1; s <= steps; ++s)
            QTest::mouseMove(handle, start + QPoint(0, dy * s / steps));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, dy));
    }

    void wheel_over(QWidget* w, int notches) {
        const QPointF at = w->rect().center();
        // One wheel notch is 120 units and a negative angle scrolls down, so positive notches
        // raise the scroll value.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    QWidget window;
    QScrollArea* list = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* rows = nullptr;
    QList<int> clicks;
};

using Mode = PointerMode;

TEST_F(TouchList, ATapStillClicksTheButtonUnderTheFinger) {
    MobileScrollSupport::prepare_tree(&window);
    drag(button(1), 0, 1);
    EXPECT_EQ(clicks, QList<int>{1});
    EXPECT_EQ(scroll(), 0);
}

TEST_F(TouchList, APressThatMovesTwelvePixelsOrLessStaysATap) {
    MobileScrollSupport::prepare_tree(&window);
    drag(button(2), -12);
    EXPECT_EQ(scroll(), 0);
    EXPECT_EQ(clicks, QList<int>{2});
}

TEST_F(TouchList, ADragFromAButtonScrollsByTheDragAndDoesNotClick) {
    MobileScrollSupport::prepare_tree(&window);
    drag(button(3), -13, 1);
    // Once past the 12 px limit the whole drag counts: the list moves 13, not the 1 px beyond the
    // limit.
    EXPECT_EQ(scroll(), 13);
    EXPECT_TRUE(clicks.isEmpty());
    // The press went to the button, so the drag must also let it up again, without a click.
    EXPECT_FALSE(button(3)->isDown());

    drag(button(4), -200);
    // Scroll adds up across drags: 13 + 200 = 213, and the 100 px drag back below leaves 113.
    EXPECT_EQ(scroll(), 213);
    EXPECT_TRUE(clicks.isEmpty());
    // Dragging back down follows the finger the other way.
    drag(button(5), 100);
    EXPECT_EQ(scroll(), 113);
}

TEST_F(TouchList, ADragFromALabelOrTheCardScrollsToo) {
    MobileScrollSupport::prepare_tree(&window);
    drag(content->findChild<QLabel*>("Label1"), -60);
    EXPECT_EQ(scroll(), 60);
}

TEST_F(TouchList, WithoutPreparationADragOnAButtonDoesNotScroll) {
    // The control case: an unprepared button keeps the drag to itself, so the scrolling in the
    // other tests comes from the preparation.
    drag(button(1), -200);
    EXPECT_EQ(scroll(), 0);
}

TEST_F(TouchList, TouchesScrollLikeTheMouse) {
    MobileScrollSupport::prepare_tree(&window);
    // The test owns the touch screen it makes; it leaves the device list when it goes.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* screen = device.get();
    const QPoint start = centre_in_window(button(2));
    // Each touchEvent() statement sends its event when the temporary is destroyed at the
    // semicolon. The id 0 ties press, moves and release into one finger.
    QTest::touchEvent(&window, screen).press(0, start);
    for (int s = 1; s <= 4; ++s)
        QTest::touchEvent(&window, screen).move(0, start - QPoint(0, 40 * s));
    QTest::touchEvent(&window, screen).release(0, start - QPoint(0, 160));
    EXPECT_EQ(scroll(), 160);
    EXPECT_TRUE(clicks.isEmpty());

    QTest::touchEvent(&window, screen).press(0, centre_in_window(button(3)));
    QTest::touchEvent(&window, screen).release(0, centre_in_window(button(3)));
    EXPECT_EQ(clicks, QList<int>{3});
}

TEST_F(TouchList, AWheelTurnOverAnyControlScrollsTheList) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("Volume");
    rows->insertWidget(0, slider);
    MobileScrollSupport::prepare_tree(&window);
    // Lets the layout place the inserted slider, since the wheel position is taken from the
    // widget's rectangle.
    QApplication::processEvents();

    wheel_over(button(1), 1);
    const int after_button = scroll();
    // The distance per notch depends on system settings, so the test compares directions and not
    // pixels.
    EXPECT_GT(after_button, 0);
    // A slider would take the turn for itself; in a prepared list it reaches the list.
    const int value = slider->value();
    wheel_over(slider, 1);
    EXPECT_GT(scroll(), after_button);
    EXPECT_EQ(slider->value(), value);
}

TEST_F(TouchList, PreparationSetsTheModesOnceAndTwiceIsTheSame) {
    auto settings = [this] {
        QStringList lines;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->objectName().isEmpty()) continue;
            lines << QStringLiteral("%1 %2 %3")
                         .arg(w->objectName(), pointer_mode::name(pointer_mode::of(w)))
                         .arg(pointer_mode::forwards_wheel(w));
        }
        lines << QString::number(MobileScrollSupport::drag_deadzone(list));
        return lines;
    };
    const QStringList untouched = settings();
    MobileScrollSupport::prepare_tree(&window);
    const QStringList once = settings();
    // Preparation must change something, or the equality after the second call would prove
    // nothing.
    EXPECT_NE(once, untouched);
    MobileScrollSupport::prepare_tree(&window);
    EXPECT_EQ(settings(), once);

    EXPECT_EQ(pointer_mode::of(list), Mode::Stop);
    EXPECT_TRUE(pointer_mode::forwards_wheel(list));
    EXPECT_EQ(MobileScrollSupport::drag_deadzone(list), 12);
    EXPECT_EQ(pointer_mode::of(button(0)), Mode::Pass);
    EXPECT_TRUE(pointer_mode::forwards_wheel(button(0)));
    EXPECT_EQ(pointer_mode::of(content->findChild<QWidget*>("Card0")), Mode::Pass);
    auto* label = content->findChild<QLabel*>("Label0");
    EXPECT_EQ(pointer_mode::of(label), Mode::Ignore);
    EXPECT_FALSE(pointer_mode::forwards_wheel(label));

    // A drag after preparing twice scrolls by the drag, not twice over.
    drag(button(1), -50);
    EXPECT_EQ(scroll(), 50);
}

TEST(TouchScrollTree, ATreeWithoutAListIsLeftAsItWas) {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* button = new QPushButton("确认");
    layout->addWidget(button);
    MobileScrollSupport::prepare_tree(&root);
    EXPECT_EQ(pointer_mode::of(button), Mode::Stop);
    // Stop is also what an untouched button reports, so the property is checked too: nothing was
    // recorded on it.
    EXPECT_FALSE(button->property("qv_pointer_mode").isValid());
    EXPECT_FALSE(pointer_mode::forwards_wheel(button));
    MobileScrollSupport::prepare_tree(nullptr);
    MobileScrollSupport::prepare_scroll(nullptr);
    MobileScrollSupport::prepare_branch(nullptr);
}

TEST_F(TouchList, AButtonAddedLaterKeepsItsOwnHandlingUntilItsBranchIsPrepared) {
    MobileScrollSupport::prepare_tree(&window);
    QPushButton* late = add_row(40);
    QApplication::processEvents();
    list->verticalScrollBar()->setValue(0);
    // The new row was appended below the visible part; inserting it again moves it to the top,
    // where a drag can reach it.
    rows->insertWidget(0, late->parentWidget());
    QApplication::processEvents();
    EXPECT_EQ(pointer_mode::of(late), Mode::Stop);
    drag(late, -100);
    EXPECT_EQ(scroll(), 0);

    MobileScrollSupport::prepare_branch(late->parentWidget());
    EXPECT_EQ(pointer_mode::of(late), Mode::Pass);
    // Drops whatever the first drag recorded, so the check below covers the second drag alone.
    clicks.clear();
    drag(late, -100);
    EXPECT_EQ(scroll(), 100);
    EXPECT_TRUE(clicks.isEmpty());
}

// The list is prepared again after every rebuild of its cards; the new cards (often at the
// addresses the old ones freed) must come out prepared every time, old ones left as they were.
TEST_F(TouchList, EveryRebuildOfTheCardsIsPreparedAgain) {
    MobileScrollSupport::prepare_tree(&window);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Direct children are the cards alone. A recursive list would also hold their labels and
        // buttons, which are already gone once their card is deleted.
        for (QWidget* card : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete card;
        for (int i = 0; i < 40; ++i) add_row(i);
        QApplication::processEvents();
        MobileScrollSupport::prepare_tree(&window);
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(pointer_mode::of(button(i)), Mode::Pass) << i;
            ASSERT_TRUE(pointer_mode::forwards_wheel(button(i))) << i;
        }
        // The previous round left the list at 60; from 0, each round expects the same 60.
        list->verticalScrollBar()->setValue(0);
        clicks.clear();
        drag(button(1), -60);
        EXPECT_EQ(scroll(), 60);
        EXPECT_TRUE(clicks.isEmpty());
    }
}

TEST_F(TouchList, ANestedListPassesOnWhileTheOutermostStops) {
    auto* strip = new QScrollArea;
    strip->setObjectName("Strip");
    strip->setFixedHeight(140);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strip_content = new QWidget;
    auto* strip_row = new QHBoxLayout(strip_content);
    QPushButton* chip = nullptr;
    for (int i = 0; i < 12; ++i) {
        chip = new QPushButton(QStringLiteral("标签%1").arg(i));
        chip->setObjectName(QStringLiteral("Chip%1").arg(i));
        // Twelve chips need at least 1920 px in a 600 px window, so the strip could move sideways,
        // and its 0 at the end means something.
        chip->setFixedSize(160, 100);
        strip_row->addWidget(chip);
    }
    // The strip is not resizable, so the content takes its size from its hint here; the chips must
    // already be in.
    strip->setWidget(strip_content);
    rows->insertWidget(0, strip);
    QApplication::processEvents();
    MobileScrollSupport::prepare_tree(&window);

    EXPECT_EQ(pointer_mode::of(list), Mode::Stop);
    EXPECT_EQ(pointer_mode::of(strip), Mode::Pass);
    EXPECT_EQ(MobileScrollSupport::drag_deadzone(strip), 12);
    EXPECT_EQ(pointer_mode::of(strip_content->findChild<QPushButton*>("Chip0")), Mode::Pass);

    // The strip scrolls sideways only, so an upward drag on a chip moves the outer list.
    QPushButton* first = strip_content->findChild<QPushButton*>("Chip0");
    drag(first, -80);
    EXPECT_EQ(scroll(), 80);
    EXPECT_EQ(strip->horizontalScrollBar()->value(), 0);
}

}  // namespace
