#include "shelter/main_scene.h"

#include "shelter/shelter_screen.h"
#include "ui_Main.h"

ShelterScreen* load_main_scene(QWidget* main_screen) {
    Ui::Main scene;
    scene.setupUi(main_screen);
    // The layout calls the node "shelter_screen": uic names a member after its node, and a
    // member may not share its class's name. The scene's node is "ShelterScreen".
    ShelterScreen* shelter = scene.shelter_screen;
    shelter->setObjectName(QStringLiteral("ShelterScreen"));
    shelter->enter_scene();
    return shelter;
}
