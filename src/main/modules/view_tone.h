#pragma once
// A text's colour named by what it tells the player. A view's figures carry the tone; its drawing
// step picks the colour, so the figures stay plain values that tests can compare.

enum class ViewTone { Text, Muted, Brass, Warning, Danger };
