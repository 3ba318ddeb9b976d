// The translation of the user's language, for the tdf command and the plug-in.
#ifndef WCET_TRANSLATIONS_WCETTRANSLATOR_H
#define WCET_TRANSLATIONS_WCETTRANSLATOR_H

#include <QString>

/// Installs in the application a translator of every text the trace
/// library, the plug-in and the tool show, for the user's locale
/// (QLocale::system()): `wcetview_LANGUAGE.qm` from the folder that the
/// environment variable WCETVIEW_TRANSLATIONS names, or from
/// `installedFolder` when it is unset or empty. Each call replaces what an
/// earlier one installed. False, with no translator left installed and the
/// texts shown as written, when there is no application object, no folder
/// (never the current one) or no translation for the locale.
bool installWcetTranslator(const QString& installedFolder);

#endif
