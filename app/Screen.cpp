#include "app/Screen.h"

#include "app/App.h"

void AssembleScreen(App& app) {
    engine::Runtime& rt = app.GetRuntime();
    rt.CreateObject("WorkArea");
}
