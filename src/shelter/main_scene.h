#pragma once
// The main game scene (scenes/main/Main.ui) put onto the main screen's widget: every node of
// the layout is created, then the shelter view enters the scene, its own children first. The
// main screen calls this first thing, before its own start-up.

class QWidget;
class ShelterScreen;

// The shelter view of the scene ("ShelterScreen"), set up.
ShelterScreen* load_main_scene(QWidget* main_screen);
