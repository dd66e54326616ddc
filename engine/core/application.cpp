/*
 * Holds the application-wide settings and requests that a front end acts on. OpenURL first asks
 * IsWebAddress, so a refused address is neither recorded, traced nor handed to the opener. Quit
 * just raises a flag, and repeated calls log once.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

void Application::SetQualityLevel(int level) {
    // With the six names of the list, 9 becomes 5 and -3 becomes 0.
    qualityLevel_ = std::clamp(level, 0, int(qualityNames_.size()) - 1);
}

bool Application::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    const size_t hostStart = url.find("//") + 2;
    // A host is required: "http:///etc/passwd" names none.
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
    // No control characters or spaces anywhere: the address is passed on verbatim.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Warning("Refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    openedUrls_.push_back(url);
    log_.Trace("url", url);
    if (opener_) opener_(url);
    return true;
}

void Application::Quit() {
    if (!quitRequested_) log_.Info("Quit requested");
    quitRequested_ = true;
}

}  // namespace engine
