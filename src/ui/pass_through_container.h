#pragma once
// A container that takes no pointer input where it shows nothing: a tap on an empty part reaches
// whatever lies beneath it (a sibling drawn below), while its visible children take their own
// taps. Its hit area follows the geometry of its visible children.

#include <QWidget>

class PassThroughContainer : public QWidget {
    Q_OBJECT
public:
    explicit PassThroughContainer(QWidget* parent = nullptr);

    // The region that takes pointer input now (the union of the visible children).
    QRegion hit_region() const;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void schedule_update();
    void update_mask();
    bool update_pending_ = false;
};
