// The real window draws the game through a scaling view: a card's tint flash must still draw the
// whole card there, not only where its canvas rectangle happens to overlap the window's pixels.

#include "combat/combat_screen_widgets.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Paints its own face, as the combat cards do.
class WhiteCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

TEST(TintInScaledWindow, AFlashingCardIsDrawnWholeAndTintedAtEveryScale) {
    QWidget root;
    root.resize(400, 200);
    root.setAutoFillBackground(true);
    QPalette red = root.palette();
    red.setColor(QPalette::Window, Qt::red);
    root.setPalette(red);
    auto* card = new WhiteCard(&root);
    card->setGeometry(200, 0, 200, 200);
    auto* effect = new CombatTintEffect(card);
    card->setGraphicsEffect(effect);

    for (const double scale : {1.0, 0.5})
        for (const QColor& tint : {QColor(Qt::white), QColor::fromRgbF(0.5, 0.5, 0.5)}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << tint.name().toStdString());
            effect->set_tint(tint);
            QImage image(qRound(400 * scale), qRound(200 * scale),
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.scale(scale, scale);
            root.render(&painter);
            painter.end();
            const QColor seen = image.pixelColor(qRound(300 * scale), qRound(100 * scale));
            EXPECT_NEAR(seen.red(), tint.red(), 2);
            EXPECT_NEAR(seen.green(), tint.green(), 2);
            EXPECT_EQ(image.pixelColor(qRound(100 * scale), qRound(100 * scale)),
                      QColor(Qt::red));
        }
}

}  // namespace
