#pragma once
// The vocabulary shared by the simulated mobile advertising SDK (MobileAds) and the engine's advertising
// service (Advertisement): requests, sizes, positions, rewards, show results and the events that adverts
// fire. Nothing here talks to a network; adverts are simulated on the game thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hc::adsdk {

// How a full-screen video ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult r);  // "failed", "skipped", "finished"

enum class Gender { Unknown, Male, Female };

struct Date {
  int year = 0, month = 0, day = 0;
  bool operator==(const Date&) const = default;
};

// A banner's size in density-independent pixels, given explicitly (not one of the SDK's named sizes).
struct AdSize {
  int width = 320, height = 50;
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What a load asks for. Every field keeps the order in which the builder was given it.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::Unknown;
  bool hasBirthday = false;
  Date birthday;
  bool childDirectedTagged = false;  // whether the caller said anything about child-directed treatment
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(std::string id) {
    r_.testDevices.push_back(std::move(id));
    return *this;
  }
  AdRequestBuilder& addKeyword(std::string k) {
    r_.keywords.push_back(std::move(k));
    return *this;
  }
  AdRequestBuilder& setGender(Gender g) {
    r_.gender = g;
    return *this;
  }
  AdRequestBuilder& setBirthday(Date d) {
    r_.hasBirthday = true;
    r_.birthday = d;
    return *this;
  }
  AdRequestBuilder& tagForChildDirectedTreatment(bool on) {
    r_.childDirectedTagged = true;
    r_.childDirected = on;
    return *this;
  }
  AdRequestBuilder& addExtra(std::string key, std::string value) {
    r_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest build() const { return r_; }

 private:
  AdRequest r_;
};

// What a rewarded video gives when watched to the end.
struct Reward {
  std::string type;
  double amount = 0;
};

// An advert event with any number of handlers. Attaching the same handler twice makes it run twice, as
// handlers added to a platform event do; attach returns an id that detaches that one attachment.
template <class... A>
class AdEvent {
 public:
  using Fn = std::function<void(A...)>;
  using Id = uint64_t;

  Id attach(Fn f) {
    handlers_.push_back({++lastId_, std::move(f)});
    return lastId_;
  }
  void detach(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  size_t size() const { return handlers_.size(); }
  // Runs every handler attached now. A handler may attach, detach or even destroy the advert that owns
  // this event: the list is copied first.
  void fire(const A&... a) const {
    auto copy = handlers_;
    for (auto& e : copy) e.fn(a...);
  }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  std::vector<Entry> handlers_;
  Id lastId_ = 0;
};

// Banners and interstitials fire the same five events.
struct AdViewEvents {
  AdEvent<> loaded;
  AdEvent<std::string> failedToLoad;  // the SDK's message
  AdEvent<> opening;
  AdEvent<> closed;
  AdEvent<> leftApplication;
};

struct RewardBasedVideoEvents {
  AdEvent<> loaded;
  AdEvent<std::string> failedToLoad;
  AdEvent<> opening;
  AdEvent<> started;
  AdEvent<Reward> rewarded;
  AdEvent<> closed;
  AdEvent<> leftApplication;
};

// Small ids naming adverts that the SDK owns. An id is never reused, so an id whose advert was destroyed
// stays harmless: destroying it again, or asking about it, does nothing.
struct BannerView {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const BannerView&) const = default;
};
struct InterstitialAd {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const InterstitialAd&) const = default;
};
// The SDK's one shared rewarded video.
struct RewardBasedVideoAd {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RewardBasedVideoAd&) const = default;
};

}  // namespace hc::adsdk
