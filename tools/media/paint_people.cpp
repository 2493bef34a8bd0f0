// The 21 residents: one figure routine draws each from its look, standing, lying in bed, or
// cropped to a portrait, so a resident is the same person everywhere.

#include "paint_kit.h"
#include "painters.h"

#include <QHash>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

// A style is drawn in two passes by person(): hair_back puts some mass behind the body, and the
// cap switch draws what lies over the head. Both have a default branch, so a value added here
// compiles without either: it gets nothing behind and the side part in front.
enum class Hair {
    Ponytail,
    Short,
    Long,
    Bob,
    Bun,
    Buzz,
    Braid,
    Curly,
    Undercut,
    Messy,
    Pigtails,
    Wavy
};
// HardHat, Helmet and Chef suppress the hair over the head, while the other hats are painted on
// top of it. Hood is the one value drawn in two places, a back panel before the body and a rim
// around the face.
enum class Hat { None, HardHat, Cap, Beanie, Hood, Beret, Chef, Helmet, Bandana, CapBack };
// The coat picks both the torso outline and the details on it. Long and Medic hang to y 610, Dress
// to 560 and the rest to 440, and the three long ones also flare wider at the hem.
enum class Coat {
    Jacket,
    Overalls,
    Long,
    Hoodie,
    Medic,
    Vest,
    Armour,
    Cardigan,
    Dress,
    Turtleneck
};

// Plain data that the drawing code only reads. The flags are independent and may be combined;
// person() fixes which one ends up on top. The defaults give a bare figure with no accessories, so
// an entry sets only what differs.
struct Look {
    bool female = false;
    double build = 80;    // shoulder half-width: 66 slim to 98 broad
    // Only standing() applies this. Portraits and sleepers are scaled from the image width alone,
    // so a short and a tall resident have heads of the same size there.
    double height = 1.0;  // 0.9 .. 1.0 of the canvas
    QColor skin, hair, top, trim, pants;
    Hair hair_style = Hair::Short;
    Hat hat = Hat::None;
    Coat coat = Coat::Jacket;
    // The default is an invalid colour, so an entry with a hat has to set this as well; make()
    // does not take it.
    QColor hat_colour = QColor();
    bool beard = false, glasses = false, goggles = false, headphones = false, mic = false;
    bool backpack = false, rifle = false, bow = false, radio_pack = false, scarf = false;
    bool apron = false, tool_belt = false, armband = false, stethoscope = false, binoculars = false;
    bool drone = false, earrings = false, blush = false, pencil = false, scar = false;
    // Matched by exact text in person(). Any non-empty value also bends the right-hand arm, even
    // when no branch draws an object for it.
    QString held;   // clipboard, wrench, crowbar, tablet, blueprint, glass, ladle, knife
    int brows = 0;  // -1 soft, 0 level, 1 stern
    int mouth = 0;  // -1 flat, 0 slight smile, 1 smile
};

const QColor S1 = rgb(0xf0d2b4), S2 = rgb(0xe4bc96), S3 = rgb(0xd2a27a), S4 = rgb(0xb88460),
             S5 = rgb(0x9a6a48);
const QColor H_BLACK = rgb(0x1e1a19), H_DARK = rgb(0x36261c), H_BROWN = rgb(0x5a3a26),
             H_AUBURN = rgb(0x7a3622), H_GREY = rgb(0x8a8680), H_SAND = rgb(0xa8864a),
             H_PLUM = rgb(0x6a2e4a);
const QColor PANTS_DARK = rgb(0x2e3234), PANTS_OLIVE = rgb(0x4a4c36), PANTS_BROWN = rgb(0x4a3a2c),
             PANTS_BLUE = rgb(0x34405a);

// Takes the fields that each resident has to choose; the accessories are then set by name on the
// result. The five colours sit side by side with the same type, in the order skin, hair, top,
// trim, pants, so a swapped pair still compiles.
Look make(bool female, double build, double height, QColor skin, QColor hair, QColor top,
          QColor trim, QColor pants, Hair hair_style, Hat hat, Coat coat) {
    Look k;
    k.female = female;
    k.build = build;
    k.height = height;
    k.skin = skin;
    k.hair = hair;
    k.top = top;
    k.trim = trim;
    k.pants = pants;
    k.hair_style = hair_style;
    k.hat = hat;
    k.coat = coat;
    return k;
}

// The keys are the ids that the public functions look up, so renaming one makes those calls return
// a null image. sleeping() also lists three of these ids by hand.
QHash<QString, Look> make_looks() {
    QHash<QString, Look> l;
    // Turns "#c9a86a" into the same colour as rgb(0xc9a86a). The first character is dropped
    // whatever it is, so the "#" must be there, and text that does not parse as hex gives 0.
    auto A = [](const char* hex) {
        return rgb(QString::fromLatin1(hex).mid(1).toUInt(nullptr, 16));
    };
    Look lin = make(true, 72, 0.93, S2, H_DARK, A("#c9a86a"), rgb(0x7a5a3a), PANTS_BROWN,
                    Hair::Ponytail, Hat::None, Coat::Jacket);
    lin.apron = true;
    lin.held = "clipboard";
    lin.mouth = 1;
    l["lin"] = lin;
    Look chen = make(false, 92, 0.98, S3, H_BLACK, A("#7fa3b5"), rgb(0x3e5664), PANTS_DARK,
                     Hair::Short, Hat::None, Coat::Overalls);
    chen.beard = true;
    chen.goggles = true;
    chen.tool_belt = true;
    chen.brows = 1;
    chen.mouth = -1;
    chen.held = "wrench";
    l["chen"] = chen;
    Look yun = make(true, 76, 0.95, S3, H_BROWN, A("#c9a66b"), rgb(0x5a6a4a), PANTS_OLIVE,
                    Hair::Long, Hat::Bandana, Coat::Jacket);
    yun.hat_colour = rgb(0x8a4a3a);
    yun.backpack = true;
    yun.scarf = true;
    yun.held = "crowbar";
    l["yun"] = yun;
    Look suri = make(true, 68, 0.92, S1, H_AUBURN, A("#7fb8a4"), rgb(0x3a5a50), PANTS_DARK,
                     Hair::Bob, Hat::Hood, Coat::Hoodie);
    // The hood is a darkened copy of the top colour, so it belongs to the same garment yet stands
    // out from it. If the top changes, this literal has to change with it.
    suri.hat_colour = darker(A("#7fb8a4"), 0.35);
    suri.binoculars = true;
    suri.brows = 1;
    l["suri"] = suri;
    Look yecheng = make(true, 70, 0.93, S2, H_BLACK, rgb(0xd8d4c8), A("#d98c8c"), PANTS_BLUE,
                        Hair::Bun, Hat::None, Coat::Medic);
    yecheng.armband = true;
    yecheng.stethoscope = true;
    yecheng.glasses = true;
    l["yecheng"] = yecheng;
    Look luowei = make(true, 72, 0.97, S2, H_SAND, A("#c9a86a"), rgb(0x5a4630), PANTS_DARK,
                       Hair::Long, Hat::Beret, Coat::Long);
    luowei.hat_colour = rgb(0x4a3a2c);
    luowei.rifle = true;
    luowei.brows = 1;
    luowei.mouth = -1;
    l["luowei"] = luowei;
    // Trim and pants share one brown, so the bib of the overalls and the legs look like a single
    // garment.
    Look mia = make(true, 70, 0.9, S1, H_BROWN, A("#e0a458"), rgb(0x6a4a2a), rgb(0x6a4a2a),
                    Hair::Pigtails, Hat::None, Coat::Overalls);
    mia.goggles = true;
    mia.held = "wrench";
    mia.blush = true;
    mia.mouth = 1;
    l["mia"] = mia;
    // The helmet suppresses the front hair and Buzz has nothing behind the head, so no hair is
    // drawn here. The hair colour still matters, because the eyes and brows are derived from it.
    Look yuexiao = make(false, 98, 1.0, S4, H_BLACK, A("#8a9bb0"), rgb(0x4a5566), PANTS_DARK,
                        Hair::Buzz, Hat::Helmet, Coat::Armour);
    yuexiao.hat_colour = rgb(0x5a6470);
    yuexiao.brows = 1;
    yuexiao.mouth = -1;
    yuexiao.scar = true;
    l["yuexiao"] = yuexiao;
    // The hard hat hides the short hair, so the grey shows in the beard and, darkened, in the
    // brows and eyes.
    Look huoyan = make(false, 94, 0.98, S3, H_GREY, A("#e07a4f"), rgb(0xd8c04a), PANTS_BLUE,
                       Hair::Short, Hat::HardHat, Coat::Vest);
    huoyan.hat_colour = A("#e07a4f");
    huoyan.beard = true;
    huoyan.tool_belt = true;
    l["huoyan"] = huoyan;
    Look shenyao = make(true, 68, 0.94, S2, H_BLACK, A("#9c8fc4"), rgb(0x3a3450), PANTS_DARK,
                        Hair::Short, Hat::CapBack, Coat::Hoodie);
    shenyao.hat_colour = rgb(0x2a2a3a);
    shenyao.backpack = true;
    shenyao.mouth = 1;
    l["shenyao"] = shenyao;
    Look qiaoan = make(true, 72, 0.93, S4, H_DARK, rgb(0x5a6a4a), A("#e3b5a4"), PANTS_OLIVE,
                       Hair::Braid, Hat::None, Coat::Jacket);
    qiaoan.armband = true;
    qiaoan.backpack = true;
    qiaoan.mouth = 0;
    l["qiaoan"] = qiaoan;
    Look naluo = make(true, 70, 0.95, S3, H_BLACK, A("#a3c46b"), rgb(0x3a4a2a), PANTS_DARK,
                      Hair::Undercut, Hat::None, Coat::Jacket);
    naluo.goggles = true;
    naluo.drone = true;
    naluo.brows = 1;
    l["naluo"] = naluo;
    Look yeshu = make(true, 70, 0.95, S1, H_PLUM, A("#c46b8f"), rgb(0x3a1e2a), rgb(0x2a1e24),
                      Hair::Wavy, Hat::None, Coat::Dress);
    yeshu.earrings = true;
    yeshu.held = "glass";
    yeshu.mouth = 1;
    yeshu.brows = -1;
    l["yeshu"] = yeshu;
    Look zhuangnian = make(false, 96, 0.93, S2, H_GREY, rgb(0xe0dcd0), A("#d4b26a"), PANTS_DARK,
                           Hair::Short, Hat::Chef, Coat::Jacket);
    zhuangnian.hat_colour = rgb(0xeeeae0);
    zhuangnian.apron = true;
    zhuangnian.beard = true;
    zhuangnian.held = "ladle";
    zhuangnian.mouth = 1;
    l["zhuangnian"] = zhuangnian;
    Look guye = make(false, 84, 0.99, S4, H_DARK, A("#7d9a6a"), rgb(0x4a5a3a), PANTS_OLIVE,
                     Hair::Messy, Hat::Hood, Coat::Long);
    guye.hat_colour = darker(A("#7d9a6a"), 0.4);
    guye.bow = true;
    guye.scarf = true;
    guye.brows = 1;
    guye.mouth = -1;
    l["guye"] = guye;
    Look suming = make(false, 80, 0.96, S2, H_BLACK, A("#6aa8d4"), rgb(0x3a5a74), PANTS_DARK,
                       Hair::Short, Hat::None, Coat::Jacket);
    suming.headphones = true;
    suming.radio_pack = true;
    l["suming"] = suming;
    Look vierona = make(true, 70, 0.95, S1, rgb(0x8a3a5a), A("#d46aa8"), rgb(0x2a2228), PANTS_DARK,
                        Hair::Curly, Hat::None, Coat::Jacket);
    vierona.mic = true;
    vierona.earrings = true;
    vierona.mouth = 1;
    vierona.blush = true;
    l["vierona"] = vierona;
    // The bun is still drawn under a hard hat. It spans y -4 to 40 and the dome peaks near y 8.5,
    // so the top of the bun shows above the hat.
    Look xuetang = make(true, 76, 0.96, S3, H_BROWN, A("#b0926a"), rgb(0xd8c04a), PANTS_BROWN,
                        Hair::Bun, Hat::HardHat, Coat::Vest);
    xuetang.hat_colour = rgb(0xe8e4d8);
    xuetang.glasses = true;
    xuetang.held = "blueprint";
    xuetang.brows = 1;
    l["xuetang"] = xuetang;
    Look chengbai = make(false, 78, 0.97, S1, H_DARK, A("#a4b8c9"), rgb(0x5a6a7a), PANTS_BROWN,
                         Hair::Messy, Hat::None, Coat::Cardigan);
    chengbai.glasses = true;
    chengbai.pencil = true;
    chengbai.held = "tablet";
    l["chengbai"] = chengbai;
    Look suying = make(true, 68, 0.93, S2, H_BLACK, A("#c9a4d4"), rgb(0x4a3a54), PANTS_DARK,
                       Hair::Bob, Hat::None, Coat::Turtleneck);
    suying.held = "tablet";
    suying.earrings = true;
    suying.brows = -1;
    l["suying"] = suying;
    Look hezhan = make(false, 76, 0.95, S3, H_BLACK, A("#6ad4c0"), rgb(0x2a4a44), PANTS_BLUE,
                       Hair::Messy, Hat::Beanie, Coat::Hoodie);
    hezhan.hat_colour = rgb(0x2e3436);
    hezhan.headphones = true;
    hezhan.glasses = true;
    hezhan.mouth = 1;
    l["hezhan"] = hezhan;
    return l;
}

// The table is built on the first call, not at program start, so the palette constants above are
// ready by then in normal use. It is never changed afterwards, which keeps the pointers handed out
// by look_of() valid.
const QHash<QString, Look>& looks() {
    static const QHash<QString, Look> table = make_looks();
    return table;
}

// A part of the body or clothing: flat colour, shadow on the right, a soft rim on the left.
void part(QPainter& p, const QPainterPath& path, const QColor& c, double outline = 3.0) {
    // The flat fill goes first, then the two tinted bands, then the outline, so the bands never
    // tint the ink.
    shape(p, path, c, 0);
    const QRectF b = path.boundingRect();
    // Setting a clip replaces the current one, so it is saved and put back. The torso details rely
    // on this: they call part() while the torso clip is active and need it again afterwards.
    p.save();
    p.setClipPath(path);
    // The shadow band starts at 62% of the width and runs to 102%; the clip trims the excess and
    // gives the band the shape of the part.
    p.fillRect(QRectF(b.left() + b.width() * 0.62, b.top(), b.width() * 0.4, b.height()),
               with_alpha(darker(c, 0.5), 0.35));
    p.fillRect(QRectF(b.left(), b.top(), b.width() * 0.12, b.height()),
               with_alpha(lighter(c, 0.5), 0.18));
    p.restore();
    // An outline of 0 leaves the part without an ink edge. The empty brush matters, since drawPath
    // would otherwise fill over the shading.
    if (outline > 0) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.restore();
    }
}

// Builds a tapered capsule from a to b, wa wide at the start and wb at the end. The two points
// must differ, because the direction is divided by its length.
QPainterPath limb(QPointF a, QPointF b, double wa, double wb) {
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // The unit normal gives the sideways offset of the four corners. For a (0, 0), b (0, 100) and
    // wa 40, d is (0, 100) and n is (-1, 0), so the corners at a lie at x -20 and 20.
    const QPointF n(-d.y() / len, d.x() / len);
    // A true union: overlapping sub-paths under the odd-even rule would punch holes at the joints.
    QPainterPath path = polygon({a + n * wa / 2, b + n * wb / 2, b - n * wb / 2, a - n * wa / 2});
    // Each round end has the limb's width at that point as its diameter. Two limbs that share a
    // point and a width therefore meet smoothly at an elbow or knee.
    QPainterPath end_b, end_a;
    end_b.addEllipse(b, wb / 2, wb / 2);
    end_a.addEllipse(a, wa / 2, wa / 2);
    return path.united(end_b).united(end_a);
}

struct Frame {
    double sw;     // shoulder half-width
    double top;    // y of the head's top
    double scale;  // body length
};

// Draws the person in its own coordinates: feet at y 760, centred on x 0, 760 tall at full
// height. `asleep` closes the eyes.
void person(QPainter& p, const Look& k, bool asleep, Rng& rng) {
    // Nothing sorts by depth here: what is painted later covers what came before. The blocks run
    // from back to front, so moving one changes what hides what.
    const double sw = k.build;
    // The hips follow from the shoulders. A female build of 70 gives 60.2, a male build of 98
    // gives 76.44. Legs, hem and dress sash are all sized from this value.
    const double hip = sw * (k.female ? 0.86 : 0.78);
    // The head has a fixed size, from y 22 to 146 and 108 wide, whatever the build. Face, hair and
    // hat coordinates are tuned to it, so changing these radii means checking them all.
    const QPointF head(0, 84);
    const double hr = 54, hry = 62;

    // Behind the body: long hair, packs, slung weapons.
    auto hair_back = [&] {
        // The pieces are collected in one path and merged before part() draws them. Overlapping
        // ellipses left as separate sub-paths would show holes under the odd-even rule.
        QPainterPath h;
        switch (k.hair_style) {
            case Hair::Long:
            case Hair::Wavy:
                h.addRoundedRect(
                    QRectF(-hr - 10, 60, 2 * hr + 20, k.hair_style == Hair::Wavy ? 190 : 220), 40,
                    40);
                break;
            case Hair::Curly:
                // Nine circles are set on a ring around y 110, 0.7 radians apart. Neighbouring
                // centres are about 42 units apart and each circle is 72 wide, so they overlap
                // into one mass.
                for (int i = 0; i < 9; ++i)
                    h.addEllipse(QPointF(std::cos(i * 0.7) * 62, 90 + std::sin(i * 0.7) * 60 + 20),
                                 36, 36);
                break;
            case Hair::Braid:
                // Each segment is smaller than the one above and starts before that one ends, for
                // example at y 185 where the first reaches 192, so the braid has no gaps.
                h.addEllipse(QPointF(hr - 4, 170), 16, 22);
                h.addEllipse(QPointF(hr, 205), 14, 20);
                h.addEllipse(QPointF(hr + 2, 236), 12, 18);
                break;
            case Hair::Ponytail:
                h.addEllipse(QPointF(hr + 12, 104), 22, 52);
                break;
            case Hair::Pigtails:
                h.addEllipse(QPointF(-hr - 12, 110), 20, 36);
                h.addEllipse(QPointF(hr + 12, 110), 20, 36);
                break;
            default:
                // Returns from the lambda, not from person(): the remaining styles have nothing
                // behind the head, and part() is not called with an empty path.
                return;
        }
        part(p, merged(h), k.hair);
    };
    // The rifle crosses the back from the left hip to the right shoulder. The body covers its
    // middle later, so only the ends beyond the shoulder width show: for a build of 72 it runs
    // from (-82, 420) to (92, 110).
    if (k.rifle) {
        part(p, limb(QPointF(-sw - 10, 420), QPointF(sw + 20, 110), 18, 14), rgb(0x3a3430));
        part(p, limb(QPointF(-sw - 14, 430), QPointF(-sw + 30, 360), 30, 26), rgb(0x5a4030));
    }
    if (k.bow) {
        QPainterPath bow;
        bow.moveTo(sw + 10, 130);
        bow.quadTo(sw + 70, 300, sw + 10, 470);
        p.setBrush(Qt::NoBrush);
        // The same curve is stroked twice, 11 wide in ink and then 6 wide in brown, which leaves
        // an ink border of 2.5 on each side. The straps and the headband use the same trick.
        p.setPen(QPen(pal::ink, 11, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(rgb(0x6a4a2a), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bow);
        p.setPen(QPen(pal::muted, 2));
        p.drawLine(QPointF(sw + 10, 130), QPointF(sw + 10, 470));
    }
    // The pack is 6 units wider than the shoulders on each side, so an edge stays visible once the
    // torso covers it. Its straps are drawn after the torso.
    if (k.backpack)
        part(p, rounded(QRectF(-sw - 6, 170, 2 * sw + 12, 230), 30), darker(k.trim, 0.15));
    if (k.radio_pack) {
        part(p, rounded(QRectF(-sw + 4, 160, 2 * sw - 8, 200), 14), rgb(0x3a4a3a));
        p.setPen(QPen(pal::ink, 5, Qt::SolidLine, Qt::RoundCap));
        // The antenna ends at y -30, well above the head's top at 22, so its tip stays visible
        // beside the head.
        p.drawLine(QPointF(sw * 0.6, 170), QPointF(sw * 0.9, -30));
        glow(p, QPointF(sw * 0.9, -30), 10, pal::danger, 0.9);
    }
    // The back of the hood has to come before the hair, so that long hair falls in front of it.
    // The rim around the face follows in the hat switch.
    if (k.hat == Hat::Hood)
        part(p, rounded(QRectF(-hr - 20, 14, 2 * hr + 40, 170), 60), k.hat_colour);
    hair_back();

    // Legs and shoes.
    const double knee = 560, ankle = 722;
    // The side factor mirrors the x coordinates: -1 is the viewer's left, 1 the viewer's right.
    // The thighs start at y 420, above even the shortest hem at 440, so the torso hides their
    // tops.
    for (int side : {-1, 1}) {
        const QPointF h(side * hip * 0.48, 420), kn(side * hip * 0.5, knee),
            an(side * hip * 0.46, ankle);
        // Thigh and shin are united before drawing, so part() outlines the leg as a whole and no
        // ink line crosses the knee.
        part(p, limb(h, kn, hip * 0.9, 54).united(limb(kn, an, 54, 44)), k.pants);
        // The shoe is shifted 8 units outward to turn the toes apart. Its bottom is 718 + 42 =
        // 760, the ground line that standing() and sleeping() scale by.
        const QRectF shoe(an.x() - 30 + side * 8, 718, 62, 42);
        part(p, rounded(shoe, 16), rgb(0x2a2422));
        p.fillRect(QRectF(shoe.left() + 4, shoe.bottom() - 10, shoe.width() - 8, 6),
                   with_alpha(pal::muted, 0.3));
    }

    // Torso.
    const bool long_coat = k.coat == Coat::Long || k.coat == Coat::Medic;
    // The hem sets the bottom of the torso, and the front line, vest panels, buttons and apron are
    // measured from it. A dress on hips of 60.2 reaches 82.2 to each side at y 560.
    const double hem = long_coat ? 610 : (k.coat == Coat::Dress ? 560 : 440);
    QPainterPath torso = polygon({{-sw, 175},
                                  {-sw * 0.55, 150},
                                  {sw * 0.55, 150},
                                  {sw, 175},
                                  {sw * 0.86, 320},
                                  {hip + (long_coat || k.coat == Coat::Dress ? 22 : 4), hem},
                                  {-hip - (long_coat || k.coat == Coat::Dress ? 22 : 4), hem},
                                  {-sw * 0.86, 320}});
    part(p, torso, k.top);
    p.save();
    // Bands and lines below are drawn wider than the body, such as the dress sash and the belt,
    // and this clip cuts them to the torso. It holds until the restore after the tool belt.
    p.setClipPath(torso);
    switch (k.coat) {
        case Coat::Overalls:
            part(p, rounded(QRectF(-sw * 0.55, 250, sw * 1.1, 200), 10), k.trim, 2.5);
            p.setPen(QPen(pal::ink, 3));
            p.drawLine(QPointF(-sw * 0.45, 250), QPointF(-sw * 0.55, 160));
            p.drawLine(QPointF(sw * 0.45, 250), QPointF(sw * 0.55, 160));
            break;
        case Coat::Vest:
            // The two panels leave a gap of 32 units at the top and 40 at the hem, where the top
            // colour shows through.
            part(p, polygon({{-sw, 170}, {-16, 170}, {-20, hem}, {-hip - 8, hem}}), k.trim, 2.5);
            part(p, polygon({{sw, 170}, {16, 170}, {20, hem}, {hip + 8, hem}}), k.trim, 2.5);
            p.fillRect(QRectF(-sw, 330, 2 * sw, 14), with_alpha(pal::text, 0.75));
            break;
        case Coat::Armour:
            part(p, rounded(QRectF(-sw * 0.8, 185, sw * 1.6, 210), 18), k.trim, 3);
            // The plates start at y 215, 273 and 331 and are 46 tall, which leaves 12 units
            // between them and ends the last at 377, inside the chest piece that stops at 395.
            for (int i = 0; i < 3; ++i)
                part(p, rounded(QRectF(-sw * 0.65, 215 + i * 58, sw * 1.3, 46), 8),
                     lighter(k.trim, 0.08), 2);
            break;
        case Coat::Medic:
        case Coat::Long:
        case Coat::Jacket:
        case Coat::Cardigan:
            // These four coats share the front line and the lapels. The trim insert is drawn
            // afterwards and covers the line down to y 240.
            p.setPen(QPen(pal::ink, 3));
            p.drawLine(QPointF(0, 160), QPointF(0, hem));
            part(p, polygon({{-sw * 0.5, 152}, {0, 240}, {-sw * 0.2, 152}}), darker(k.top, 0.2), 2);
            part(p, polygon({{sw * 0.5, 152}, {0, 240}, {sw * 0.2, 152}}), darker(k.top, 0.2), 2);
            // A cardigan gets buttons instead of the trim insert; the else belongs to this test,
            // not to the loop. With the hem at 440 the buttons fall at y 260, 310, 360 and 410.
            if (k.coat == Coat::Cardigan)
                for (double y = 260; y < hem - 20; y += 50)
                    shape(p, QRectF(-5, y, 10, 10), k.trim, 1.5, 5);
            else
                part(p, polygon({{-sw * 0.2, 152}, {0, 240}, {sw * 0.2, 152}}), k.trim, 2);
            break;
        case Coat::Hoodie:
            part(p, rounded(QRectF(-sw * 0.45, 300, sw * 0.9, 80), 14), darker(k.top, 0.15), 2);
            break;
        case Coat::Dress:
            p.fillRect(QRectF(-hip - 30, 330, 2 * hip + 60, 18), k.trim);
            break;
        case Coat::Turtleneck:
            part(p, rounded(QRectF(-34, 140, 68, 40), 14), darker(k.top, 0.1), 2);
            break;
    }
    if (k.apron)
        part(p, rounded(QRectF(-sw * 0.6, 250, sw * 1.2, hem - 250 + 60), 12), rgb(0xd8d0bc), 2.5);
    if (k.tool_belt) {
        p.fillRect(QRectF(-sw, 395, 2 * sw, 20), rgb(0x4a3422));
        // x is the left edge of a pouch, not its centre. Starting at -0.7 and 0.35 with a width of
        // 0.35 places the pair symmetrically, from 0.35 to 0.7 of the shoulder width on each side.
        for (double x : {-sw * 0.7, sw * 0.35})
            part(p, rounded(QRectF(x, 400, sw * 0.35, 44), 6), rgb(0x6a4a2a), 2);
    }
    // Ends the torso clip. Straps, arms and everything after them may reach past the body outline.
    p.restore();
    if (k.backpack) {
        p.setPen(QPen(pal::ink, 12));
        p.drawLine(QPointF(-sw * 0.55, 156), QPointF(-sw * 0.6, 330));
        p.drawLine(QPointF(sw * 0.55, 156), QPointF(sw * 0.6, 330));
        p.setPen(QPen(darker(k.trim, 0.35), 7));
        p.drawLine(QPointF(-sw * 0.55, 156), QPointF(-sw * 0.6, 330));
        p.drawLine(QPointF(sw * 0.55, 156), QPointF(sw * 0.6, 330));
    }
    if (k.stethoscope) {
        QPainterPath st;
        st.moveTo(-24, 150);
        st.cubicTo(-40, 240, 30, 270, 24, 150);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rgb(0x3a3a3e), 5));
        p.drawPath(st);
        shape(p, rounded(QRectF(-6, 252, 22, 22), 11), pal::muted, 2);
    }
    if (k.binoculars) {
        part(p, rounded(QRectF(-36, 230, 32, 46), 10), rgb(0x2a2e2e), 2.5);
        part(p, rounded(QRectF(4, 230, 32, 46), 10), rgb(0x2a2e2e), 2.5);
    }

    // Arms and hands.
    const double reach = k.held.isEmpty() ? 0 : 1;
    for (int side : {-1, 1}) {
        const QPointF sh(side * (sw - 10), 186);
        const QPointF el(side * (sw + 12), 305);
        const QPointF hand =
            side == 1 && reach ? QPointF(sw * 0.55, 360) : QPointF(side * (sw + 14), 430);
        part(p, limb(sh, el, 46, 40).united(limb(el, hand, 40, 34)), k.top);
        // The band sits on the arm that never bends. The clip wraps it to the upper arm, and both
        // bars of the cross are centred on the middle of the band, 39 units above the elbow.
        if (k.armband && side == -1) {
            p.save();
            p.setClipPath(limb(sh, el, 46, 40));
            p.fillRect(QRectF(el.x() - 40, el.y() - 52, 80, 26), pal::text);
            p.fillRect(QRectF(el.x() - 4, el.y() - 50, 8, 22), pal::danger);
            p.fillRect(QRectF(el.x() - 11, el.y() - 43, 22, 8), pal::danger);
            p.restore();
        }
        part(p, rounded(QRectF(hand.x() - 17, hand.y() - 6, 34, 34), 16), k.skin);
    }
    // What the right hand holds.
    const QPointF grip(sw * 0.55, 370);
    // The flat objects share a branch that ends by drawing the hand again, so the fingers lie over
    // the object's edge.
    if (k.held == QLatin1String("clipboard") || k.held == QLatin1String("tablet") ||
        k.held == QLatin1String("blueprint")) {
        if (k.held == QLatin1String("blueprint")) {
            part(p, rounded(QRectF(grip.x() - 70, grip.y() - 20, 130, 34), 16), rgb(0x5a7a9a), 2.5);
        } else {
            // Clipboard and tablet are the same board and inner sheet in different colours.
            // QColor::darker(160) divides the brightness by 1.6, so the screen is dimmer than the
            // glow added on top of it.
            const bool tablet = k.held == QLatin1String("tablet");
            part(p, rounded(QRectF(grip.x() - 64, grip.y() - 70, 76, 100), 6),
                 tablet ? rgb(0x2a2e30) : rgb(0x8a6a44), 2.5);
            p.fillRect(QRectF(grip.x() - 56, grip.y() - 60, 60, 78),
                       tablet ? rgb(0x6ad4c0).darker(160) : rgb(0xe8e2d0));
            if (tablet) glow(p, QPointF(grip.x() - 26, grip.y() - 22), 40, rgb(0x6ad4c0), 0.3);
        }
        part(p, rounded(QRectF(grip.x() - 17, grip.y() - 10, 34, 34), 16), k.skin);
    } else if (k.held == QLatin1String("wrench")) {
        part(p, limb(grip, grip + QPointF(10, 130), 16, 16), rgb(0x8a8e8e));
        part(p, rounded(QRectF(grip.x() - 12, grip.y() + 120, 44, 30), 10), rgb(0x8a8e8e));
    } else if (k.held == QLatin1String("crowbar")) {
        part(p, limb(grip + QPointF(0, -60), grip + QPointF(20, 220), 14, 14), rgb(0x7a3a2a));
    } else if (k.held == QLatin1String("glass")) {
        part(p,
             polygon({{grip.x() - 14, grip.y() - 60},
                      {grip.x() + 14, grip.y() - 60},
                      {grip.x() + 8, grip.y() - 12},
                      {grip.x() - 8, grip.y() - 12}}),
             with_alpha(rgb(0xb0405a), 0.9), 2.5);
    } else if (k.held == QLatin1String("ladle")) {
        part(p, limb(grip + QPointF(0, -90), grip + QPointF(0, 40), 10, 10), rgb(0x9a9e9e));
        part(p, rounded(QRectF(grip.x() - 22, grip.y() - 120, 44, 34), 16), rgb(0x9a9e9e));
    }
    // The hand drawn with the arm is now partly under the object, so it is painted again to look
    // closed around it. A new hand-held object has to be named here too.
    if (k.held == QLatin1String("wrench") || k.held == QLatin1String("crowbar") ||
        k.held == QLatin1String("glass") || k.held == QLatin1String("ladle"))
        part(p, rounded(QRectF(grip.x() - 17, grip.y() - 10, 34, 34), 16), k.skin);

    // Neck, scarf, head.
    part(p, rounded(QRectF(-18, 128, 36, 40), 8), darker(k.skin, 0.08));
    if (k.scarf) part(p, rounded(QRectF(-48, 132, 96, 44), 20), rgb(0x8a4a3a));
    // The ears are centred on the edge of the face and drawn before it, so the face covers their
    // inner halves.
    for (int side : {-1, 1}) part(p, rounded(QRectF(side * hr - 12, 74, 24, 30), 12), k.skin);
    QPainterPath face;
    face.addEllipse(head, hr, hry);
    part(p, face, k.skin);
    // Face.
    const double eye_y = 90;
    for (int side : {-1, 1}) {
        const QPointF e(side * 21, eye_y);
        if (asleep) {
            p.setPen(QPen(pal::ink, 3.5, Qt::SolidLine, Qt::RoundCap));
            // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
            // From 200 over 140 degrees is the lower part of the ellipse, which gives a closed lid
            // curving downward; the smile uses the same angles.
            p.drawArc(QRectF(e.x() - 10, e.y() - 6, 20, 12), 200 * 16, 140 * 16);
        } else {
            shape(p, rounded(QRectF(e.x() - 10, e.y() - 7, 20, 14), 7), rgb(0xf4f0e8), 2);
            // The iris takes a darkened hair colour; Look has no eye colour of its own.
            shape(p, rounded(QRectF(e.x() - 5, e.y() - 6, 11, 12), 5.5), darker(k.hair, 0.2), 0);
            p.setPen(Qt::NoPen);
            p.setBrush(pal::text);
            p.drawEllipse(QPointF(e.x() - 2, e.y() - 3), 2, 2);
        }
        p.setPen(QPen(darker(k.hair, 0.2), 5, Qt::SolidLine, Qt::RoundCap));
        // A positive tilt lowers the inner end of the brow and raises the outer one. Stern gives y
        // 79 inside and 66 outside, level gives 74 and 71, and soft gives 69 and 76.
        const double tilt = k.brows * 5.0;
        p.drawLine(QPointF(side * 10, eye_y - 16 + tilt), QPointF(side * 32, eye_y - 19 - tilt));
    }
    if (k.blush) {
        glow(p, QPointF(-30, 108), 14, pal::danger, 0.35);
        glow(p, QPointF(30, 108), 14, pal::danger, 0.35);
    }
    p.setPen(QPen(darker(k.skin, 0.35), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 96), QPointF(-4, 108));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darker(k.skin, 0.55), 3.5, Qt::SolidLine, Qt::RoundCap));
    // Any positive value gives the wide arc and any negative one the straight line, so larger
    // numbers do not strengthen the expression.
    if (k.mouth > 0)
        p.drawArc(QRectF(-14, 108, 28, 14), 200 * 16, 140 * 16);
    else if (k.mouth == 0)
        p.drawArc(QRectF(-11, 114, 22, 8), 210 * 16, 120 * 16);
    else
        p.drawLine(QPointF(-10, 121), QPointF(10, 121));
    if (k.beard) {
        QPainterPath beard;
        // The outer edge runs down to y 150, just below the chin at 146. The inner edge returns
        // under the mouth and rises to y 121 in the middle, so the lips stay readable.
        beard.moveTo(-hr + 4, 96);
        beard.quadTo(-hr + 10, 150, 0, 150);
        beard.quadTo(hr - 10, 150, hr - 4, 96);
        beard.quadTo(hr - 16, 126, 16, 128);
        beard.quadTo(0, 114, -16, 128);
        beard.quadTo(-hr + 16, 126, -hr + 4, 96);
        part(p, beard, with_alpha(k.hair, 0.92), 2);
    }
    if (k.scar) {
        p.setPen(QPen(darker(k.skin, 0.4), 3));
        p.drawLine(QPointF(24, 70), QPointF(36, 104));
    }
    if (k.glasses) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, 3.5));
        // The lenses are centred at x -21 and 21, the same as the eyes. If the eyes move sideways
        // these numbers must follow; only the height is shared through eye_y.
        p.drawRoundedRect(QRectF(-36, eye_y - 12, 30, 24), 7, 7);
        p.drawRoundedRect(QRectF(6, eye_y - 12, 30, 24), 7, 7);
        p.drawLine(QPointF(-6, eye_y), QPointF(6, eye_y));
    }
    if (k.earrings)
        for (int side : {-1, 1})
            shape(p, rounded(QRectF(side * hr - 5, 104, 10, 10), 5), pal::brass, 1.5);

    // Hair over the head.
    QPainterPath cap;
    // This arc from the left temple to the right is the start of the common cap. Styles that keep
    // it continue from (58, 100) and must lead back to the left side to close the shape. Styles
    // that do not use it must reset the path first, or the arc stays in it.
    cap.moveTo(-hr - 4, 100);
    cap.cubicTo(-hr - 8, 10, hr + 8, 10, hr + 4, 100);
    switch (k.hair_style) {
        case Hair::Buzz:
            cap = QPainterPath();
            cap.moveTo(-hr + 2, 70);
            cap.cubicTo(-hr, 20, hr, 20, hr - 2, 70);
            cap.quadTo(0, 52, -hr + 2, 70);
            break;
        case Hair::Bob:
        case Hair::Wavy:
        case Hair::Long:
            cap.lineTo(hr + 6, 150);
            cap.lineTo(hr - 10, 150);
            cap.quadTo(hr - 12, 80, hr - 24, 66);
            cap.quadTo(0, 72, -hr + 20, 62);
            cap.quadTo(-hr + 6, 90, -hr + 4, 150);
            cap.lineTo(-hr - 8, 150);
            break;
        case Hair::Undercut:
            cap = QPainterPath();
            cap.moveTo(-hr + 10, 60);
            cap.cubicTo(-hr, -6, hr + 20, 0, hr + 6, 62);
            cap.quadTo(10, 44, -hr + 10, 60);
            break;
        case Hair::Messy:
            cap = QPainterPath();
            cap.moveTo(-hr - 4, 92);
            // Nine points run over the crown from left to right, 22.5 degrees apart, at radii
            // alternating between 56 and 66, which makes the spikes. Point 4, for example, is an
            // inner one at about (0, 20).
            for (int i = 0; i <= 8; ++i) {
                const double a = 3.1416 + i * 3.1416 / 8;
                const double rr = i % 2 ? 66 : 56;
                cap.lineTo(std::cos(a) * rr, 76 + std::sin(a) * rr);
            }
            cap.lineTo(hr + 4, 92);
            cap.quadTo(hr - 10, 60, 0, 62);
            cap.quadTo(-hr + 10, 60, -hr - 4, 92);
            break;
        case Hair::Curly:
            cap = QPainterPath();
            // Seven circles of radius 24 are centred from x -48 to 48 in steps of 16, with every
            // second one 8 lower for an uneven edge. They overlap, so they are merged before
            // drawing.
            for (int i = 0; i < 7; ++i)
                cap.addEllipse(QPointF(-hr + 6 + i * 16, 40 + (i % 2) * 8), 24, 24);
            cap = merged(cap);
            break;
        default:  // short, ponytail, bun, braid, pigtails: a side part
            cap.quadTo(hr - 14, 62, 10, 58);
            cap.quadTo(-hr + 20, 66, -hr - 4, 100);
            break;
    }
    // These three hats replace the hair over the head, which would otherwise stick out around
    // them. Hair behind the head has already been drawn and stays.
    if (k.hat != Hat::HardHat && k.hat != Hat::Helmet && k.hat != Hat::Chef) part(p, cap, k.hair);
    if (k.hair_style == Hair::Bun) part(p, rounded(QRectF(-26, -4, 52, 44), 22), k.hair);
    if (k.hair_style == Hair::Undercut)
        p.fillRect(QRectF(-hr + 8, 64, 10, 24), with_alpha(k.hair, 0.5));
    // The streak has a fixed colour that does not come from Look, so every resident given this
    // style gets the same one.
    if (k.hair_style == Hair::Undercut)
        part(p, limb(QPointF(10, 30), QPointF(hr + 16, 64), 18, 10), lighter(rgb(0xa3c46b), 0.1),
             2);

    // Headwear and things worn on the head.
    switch (k.hat) {
        case Hat::HardHat:
            part(p, polygon({{-hr - 16, 62}, {hr + 16, 62}, {hr + 16, 72}, {-hr - 16, 72}}),
                 darker(k.hat_colour, 0.1));
            {
                // The extra braces end the life of dome before the next label. Without them the
                // later cases would jump past its initialisation, which C++ rejects.
                QPainterPath dome;
                dome.moveTo(-hr - 2, 64);
                dome.cubicTo(-hr, -10, hr, -10, hr + 2, 64);
                dome.closeSubpath();
                part(p, dome, k.hat_colour);
            }
            break;
        case Hat::Helmet: {
            QPainterPath dome;
            dome.moveTo(-hr - 8, 78);
            dome.cubicTo(-hr - 6, -12, hr + 6, -12, hr + 8, 78);
            dome.lineTo(hr - 6, 70);
            // The lower edge arches up to y 63 in the middle, which keeps the face open while the
            // sides reach down to 78.
            dome.quadTo(0, 56, -hr + 6, 70);
            dome.closeSubpath();
            part(p, dome, k.hat_colour);
            break;
        }
        case Hat::Chef:
            part(p, rounded(QRectF(-hr + 2, 22, 2 * hr - 4, 40), 8), k.hat_colour);
            // The puffs are 44 wide at steps of 34, so each overlaps the last by 10. They come
            // after the band and cover its upper part.
            for (int i = 0; i < 3; ++i)
                part(p, rounded(QRectF(-hr + 4 + i * 34, -40, 44, 70), 22), k.hat_colour, 2.5);
            break;
        case Hat::Cap:
        case Hat::CapBack: {
            QPainterPath dome;
            dome.moveTo(-hr - 2, 62);
            dome.cubicTo(-hr, 6, hr, 6, hr + 2, 62);
            dome.closeSubpath();
            part(p, dome, k.hat_colour);
            // Both caps share the dome. Facing forward, the peak runs the full width and 30 units
            // past the right side; turned back, only a short piece shows at the left.
            if (k.hat == Hat::Cap)
                part(p, rounded(QRectF(-hr, 56, 2 * hr + 30, 12), 6), darker(k.hat_colour, 0.2));
            else
                part(p, rounded(QRectF(-hr - 30, 50, 44, 12), 6), darker(k.hat_colour, 0.2));
            break;
        }
        case Hat::Beanie: {
            QPainterPath dome;
            dome.moveTo(-hr - 3, 70);
            dome.cubicTo(-hr, 0, hr, 0, hr + 3, 70);
            dome.closeSubpath();
            part(p, dome, k.hat_colour);
            part(p, rounded(QRectF(-hr - 5, 56, 2 * hr + 10, 20), 8), lighter(k.hat_colour, 0.08),
                 2.5);
            break;
        }
        case Hat::Beret:
            part(p, rounded(QRectF(-hr - 10, 14, 2 * hr + 26, 46), 23), k.hat_colour);
            break;
        case Hat::Bandana:
            part(p, polygon({{-hr - 2, 62}, {-hr + 6, 34}, {hr - 6, 34}, {hr + 2, 62}, {0, 54}}),
                 k.hat_colour, 2.5);
            part(p, polygon({{hr - 4, 52}, {hr + 30, 70}, {hr + 20, 40}}), k.hat_colour, 2);
            break;
        case Hat::Hood: {
            QPainterPath rim;
            rim.addEllipse(head + QPointF(0, -6), hr + 16, hry + 16);
            QPainterPath inner;
            inner.addEllipse(head + QPointF(0, 8), hr + 2, hry + 4);
            // The rim is the outer ellipse minus an inner one set 14 units lower. That makes it 26
            // thick at the top, from y 0 to 26, while at the bottom the inner ellipse reaches past
            // the outer one and leaves the ring open.
            part(p, rim.subtracted(inner), k.hat_colour);
            break;
        }
        case Hat::None:
            break;
    }
    // The goggles are pushed up on the forehead, at y 40 to 68, clear of the eyes around 90. They
    // come after the hat switch, so they would lie over a hat.
    if (k.goggles) {
        p.fillRect(QRectF(-hr - 2, 52, 2 * hr + 4, 10), rgb(0x2a2422));
        for (int side : {-1, 1}) {
            shape(p, rounded(QRectF(side * 22 - 18, 40, 36, 28), 12), rgb(0x5a4a30), 3);
            shape(p, rounded(QRectF(side * 22 - 11, 46, 22, 16), 8), rgb(0x8ab8c0), 0);
        }
    }
    // A headset with a microphone reuses the headphone band and cups, so setting mic alone is
    // enough. Coming after the hat, the band runs over a beanie.
    if (k.headphones || k.mic) {
        QPainterPath band;
        band.moveTo(-hr - 6, 84);
        band.cubicTo(-hr - 10, -6, hr + 10, -6, hr + 6, 84);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::ink, 10));
        p.drawPath(band);
        p.setPen(QPen(rgb(0x3a3e40), 6));
        p.drawPath(band);
        for (int side : {-1, 1})
            part(p, rounded(QRectF(side * (hr + 4) - 14, 68, 28, 40), 12),
                 k.mic ? rgb(0x2a2228) : rgb(0x3a3e40));
        if (k.mic) {
            p.setPen(QPen(pal::ink, 4));
            p.drawLine(QPointF(-hr - 4, 100), QPointF(-18, 124));
            shape(p, rounded(QRectF(-24, 116, 16, 14), 7), pal::danger, 2);
        }
    }
    if (k.pencil) part(p, limb(QPointF(hr - 10, 70), QPointF(hr + 20, 40), 7, 7), rgb(0xd8b040), 2);
    if (k.drone) {
        // The drone hovers beside the head, outside the body. For a build of 70 its centre is x
        // -110 and its rotor line reaches -150, so a portrait, which shows x -125 to 125, cuts
        // part of it off.
        const QPointF d(-sw - 40, 20);
        part(p, rounded(QRectF(d.x() - 22, d.y() - 8, 44, 16), 6), rgb(0x3a3e40), 2.5);
        p.setPen(QPen(pal::ink, 3));
        p.drawLine(d + QPointF(-40, -12), d + QPointF(40, -12));
        glow(p, d + QPointF(0, 6), 14, rgb(0xa3c46b), 0.9);
    }
    (void)rng;
}

// Returns null for an unknown id, and each public function turns that into a null image. constFind
// is used because it never adds an entry. The pointer leads into the shared table and must not be
// deleted.
const Look* look_of(const QString& id) {
    auto it = looks().constFind(id);
    return it == looks().constEnd() ? nullptr : &*it;
}

}  // namespace

QImage standing(QSize size, const QString& id) {
    const Look* k = look_of(id);
    if (!k) return QImage();
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(QStringLiteral("figure/") + id);
    // Feet on the last rows; taller residents use more of the height.
    const double s = size.height() / 762.0 * k->height;
    p.translate(size.width() / 2.0, size.height() - 760.0 * s - 1);
    p.scale(s, s);
    person(p, *k, false, rng);
    return img;
}

QImage portrait(QSize size, const QString& id) {
    const Look* k = look_of(id);
    if (!k) return QImage();
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    // The background fades from a tint of the resident's top colour behind the head to the common
    // background at the edges.
    QRadialGradient g(QPointF(r.width() * 0.5, r.height() * 0.4), r.width() * 0.8);
    g.setColorAt(0.0, mix(k->top, pal::surface, 0.55));
    g.setColorAt(1.0, pal::background);
    p.fillRect(r, g);
    Rng rng(QStringLiteral("portrait/") + id);
    // The width always covers 250 figure units, and the image height decides how far down the body
    // shows. At 250 by 250 the scale is 1 and the offset 40 - 4 = 36, so the head spans y 58 to
    // 182 and the picture ends at figure y 214, on the chest.
    const double s = size.width() / 250.0;
    p.translate(size.width() / 2.0, size.height() * 0.16);
    p.scale(s, s);
    p.translate(0, -4);
    person(p, *k, false, rng);
    // The frame is measured in pixels, so the figure's scaling has to be removed first. The inset
    // of 1.5 is half the pen width and keeps the whole line inside the image.
    p.resetTransform();
    p.setPen(QPen(with_alpha(pal::brass, 0.5), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    return img;
}

QImage sleeping(QSize size, const QString& id) {
    const Look* k = look_of(id);
    if (!k) return QImage();
    // These residents lie level; every other id gets the bed turned by 16 degrees. The names must
    // match the table keys.
    static const QStringList flat = {QStringLiteral("chen"), QStringLiteral("yuexiao"),
                                     QStringLiteral("huoyan")};
    const bool diagonal = !flat.contains(id);
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(QStringLiteral("sleep/") + id);
    const double W = size.width(), H = size.height();
    p.translate(W / 2, H / 2);
    // A negative angle turns counter-clockwise, which raises the foot end on the right. All that
    // follows is laid out in the bed's own coordinates around its centre.
    p.rotate(diagonal ? -16 : 0);
    // The bedding, seen from a little above: mattress, pillow, the person, the blanket.
    const double len = W * (diagonal ? 0.82 : 0.92), depth = H * (diagonal ? 0.42 : 0.36);
    const QRectF mattress(-len / 2, -depth / 2, len, depth);
    // The same rectangle, pushed down and painted first, shows below the mattress as its side.
    part(p, rounded(mattress.adjusted(0, depth * 0.12, 0, depth * 0.22), 18), rgb(0x3e474a));
    part(p, rounded(mattress, 22), rgb(0x7a8486));
    part(p, rounded(QRectF(mattress.left() + 10, -depth * 0.32, len * 0.22, depth * 0.64), 24),
         rgb(0xd8d2c4));
    p.save();
    // Turning by -90 degrees points the figure's downward axis to the right, so the head lies
    // left. The head's centre lands at 0.13 + (84 - 30) * 0.95 / 760, about 0.20 of the bed's
    // length, on the pillow. These steps apply in this order, so swapping them moves the sleeper.
    p.translate(mattress.left() + len * 0.13, 0);
    p.rotate(-90);
    const double s = len * 0.95 / 760.0;
    p.scale(s, s);
    p.translate(0, -30);
    person(p, *k, true, rng);
    // Brings back the bed's coordinates; the blanket would otherwise be turned and scaled with the
    // sleeper.
    p.restore();
    QPainterPath blanket;
    // The blanket starts at about figure y 214, just below the shoulders. It is painted over the
    // sleeper, so the head and shoulders stay visible and most of the outfit is hidden.
    const double bx = mattress.left() + len * 0.36;
    blanket.moveTo(bx, -depth * 0.46);
    blanket.quadTo(bx + len * 0.3, -depth * 0.56, mattress.right() - 6, -depth * 0.44);
    blanket.lineTo(mattress.right() + 6, depth * 0.56);
    blanket.quadTo(bx + len * 0.3, depth * 0.66, bx - 10, depth * 0.54);
    blanket.quadTo(bx - 24, 0, bx, -depth * 0.46);
    part(p, blanket, mix(k->top, rgb(0x5a4a40), 0.5));
    p.setPen(QPen(with_alpha(pal::ink, 0.4), 3));
    // Three fold lines at 0.53, 0.70 and 0.87 of the bed's length, each leaning 20 units toward
    // the foot end.
    for (int i = 1; i < 4; ++i) {
        const double x = bx + len * 0.17 * i;
        p.drawLine(QPointF(x, -depth * 0.4), QPointF(x + 20, depth * 0.5));
    }
    // The turned-over edge is a lighter version of the blanket colour and repeats the same mix, so
    // both have to be changed together. It comes last to cover the start of the blanket.
    p.fillRect(QRectF(bx - 4, -depth * 0.46, 18, depth * 1.0),
               with_alpha(lighter(mix(k->top, rgb(0x5a4a40), 0.5), 0.2), 0.9));
    return img;
}

}  // namespace art
