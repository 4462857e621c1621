/*
 * Owns the single module instance whose styler announces style changes. The accessor gives null
 * until the module is created and again after it is freed.
 */
#include "prefs/AppStyler.h"

#include <memory>

namespace {
std::unique_ptr<TAppStylerModule> g_appStylerModule;
}

void TAppStyler::SetStyle(TTMSStyle Style)
{
    // Setting the current style again emits nothing, so listeners do no needless restyling.
    if (Style == m_style)
        return;
    m_style = Style;
    emit styleChanged(Style);
}

TAppStylerModule::TAppStylerModule(QObject *parent) : QObject(parent), AdvAppStyler1(new TAppStyler(this))
{
    connect(AdvAppStyler1, &TAppStyler::styleChanged, this, &TAppStylerModule::AdvAppStyler1Change);
}

TAppStylerModule *AppStylerModule()
{
    return g_appStylerModule.get();
}

TAppStylerModule *CreateAppStylerModule()
{
    g_appStylerModule = std::make_unique<TAppStylerModule>();
    return g_appStylerModule.get();
}

void FreeAppStylerModule()
{
    g_appStylerModule.reset();
}
