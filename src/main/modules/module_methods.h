#pragma once
// The main screen's feature modules are namespaces of free functions taking the main screen
// first. Each module header lists its functions once, as an X-macro
//     X(return type, name, (parameters), (arguments))
// and the three expanders below turn that one list into the module's declarations, the main
// screen's same-named methods and the forwarders that connect the two. A type with a comma in
// it needs an alias first (the macro would split it).

#define QV_MM_WITH_MAIN(...) MainScreen& main __VA_OPT__(, ) __VA_ARGS__
#define QV_MM_WITH_THIS(...) *this __VA_OPT__(, ) __VA_ARGS__

// Inside the module's namespace: `ret name(MainScreen& main, params…);`
#define QV_DECLARE_MODULE_FUNCTION(ret, name, params, args) ret name(QV_MM_WITH_MAIN params);

// Inside class MainScreen: `ret name(params…);`
#define QV_DECLARE_MAIN_SCREEN_METHOD(ret, name, params, args) ret name params;

// At the end of the module's .cpp, after `#define QV_MODULE_NAMESPACE <the module's namespace>`:
// `ret MainScreen::name(params…) { return module::name(*this, args…); }`
#define QV_DEFINE_MAIN_SCREEN_FORWARDER(ret, name, params, args) \
    ret MainScreen::name params { return QV_MODULE_NAMESPACE::name(QV_MM_WITH_THIS args); }
