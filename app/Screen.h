#pragma once
// Builds the app's screen: every object and component, wired together.

class App;

void AssembleScreen(App& app);
