/*
 * Keeps the registry of loaded models: creators registered by class name build models, and
 * addModel indexes each by id in m_byId and by shared class name in m_byClass while raising
 * m_highestId and bumping m_registryVersion. Data files are read in two passes through
 * loadExistingData: the attribute pass creates and registers one model per dictionary under ROOT,
 * and the connections pass looks each id up again so the model reads its links. Adding or removing
 * a model runs a hook for its class, which either follows a particles model's emitters or calls
 * the installed refresh routines while refresh is enabled. Unregistered models move to m_retired,
 * and clean releases them together with the registered ones.
 */
#include "model/QNModelController.h"

#include "framework/CCObjectCast.h"

#include <algorithm>
#include <climits>

#include "framework/CCArray.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCDictionary.h"
#include "framework/CCFileUtils.h"
#include "framework/CCPlistDocument.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNModelGeneralSettings.h"
#include "model/QNModelLoader.h"
#include "model/QNPAttributeParticlesEmitters.h"

using namespace cocos2d;

namespace {
// Mirrors m_refreshEnabled of the shared controller; the constructor, setRefreshEnabled and clean
// write both together.
bool g_refreshEnabled = true;
// Returned by reference for an unknown class, so it must outlive every caller's use; nothing ever
// adds to it.
const std::vector<QNModel*> kNoModels;
// Models of this class skip the class refresh on add or remove; their emitters are registered or
// unregistered with them instead.
const char* const kParticlesClass = "QNModelObjectAssetParticles";

/// Calls `visit` for each emitter of a particles model (found through its emitters attributes).
template <typename Visit> void forEachEmitter(QNModel* particles, Visit visit) {
    // Walks every attribute, so a model with two emitters attributes visits both lists in
    // attribute order.
    for (QNPAttribute* attribute : particles->attributes()) {
        if (attribute->type() != QNPAttribute::kTypeParticlesEmitters) continue;
        // Taken into a local vector, so the loop does not run over the attribute's own storage
        // while visit adds or removes models.
        std::vector<QNModel*> emitters = static_cast<QNPAttributeParticlesEmitters*>(attribute)->emitters();
        for (QNModel* emitter : emitters) visit(emitter);
    }
}
} // namespace

QNModelController* QNModelController::sharedModelController() {
    // Function-local static: built on the first call and never deleted, so the instance lives
    // until the process ends.
    static QNModelController* controller = new QNModelController();
    return controller;
}

bool QNModelController::isRefreshEnabledGlobally() {
    return g_refreshEnabled;
}

QNModelController::QNModelController() : m_loader(new QNModelLoader()), m_document(new CCPlistDocument()) {
    // Keeps the shared flag in agreement with m_refreshEnabled, which starts true.
    g_refreshEnabled = true;
}

QNModelController::~QNModelController() = default;

void QNModelController::modelChanged(QNModel* model) {
    // Goes by id only: any model whose id is registered marks the project modified; an
    // unregistered id leaves m_modified alone.
    if (model && m_byId.contains(model->id())) m_modified = true;
}

void QNModelController::registerClass(const std::string& className, Creator creator) {
    // An empty creator is ignored, so the factory never holds a creator that cannot be called.
    if (!creator) return;
    // Records the name only the first time, so registering a class again replaces its creator but
    // keeps its place in classNames().
    if (m_factory.find(className) == m_factory.end()) m_classOrder.push_back(className);
    // The key must be the shared text, not className: a string_view key viewing the caller's
    // string would dangle once that string is gone.
    m_factory[qn::sharedText(className).text] = std::move(creator);
}

bool QNModelController::hasClass(const std::string& className) const {
    return m_factory.count(className) > 0;
}

unsigned int QNModelController::freshId() const {
    // An empty registry starts ids at 1; this never hands out 0.
    if (!m_anyRegistered) return 1;
    // Normally one above the highest id seen, e.g. registered ids 3, 7 and 9 give 10 even though 4
    // is free.
    if (m_highestId < UINT_MAX) return m_highestId + 1;
    // Every id up to the top was seen: take the lowest free one.
    unsigned int id = 1;
    while (m_byId.contains(id)) ++id;
    return id;
}

QNModel* QNModelController::createModel(const std::string& className) {
    auto it = m_factory.find(className);
    if (it == m_factory.end()) return nullptr;
    // The creator's reference is passed on to the registry by addRuntimeModel.
    QNModel* model = it->second();
    if (!model) return nullptr;
    addRuntimeModel(model);
    return model;
}

void QNModelController::addRuntimeModel(QNModel* model) {
    if (!model) return;
    // Re-keys the model when its id is taken or not above every id seen, e.g. a new model with id
    // 5 while 9 is highest becomes 10. m_id is written directly, so changeModelId does not run.
    if (m_byId.contains(model->id()) || (m_anyRegistered && model->id() <= m_highestId)) model->m_id = freshId();
    addModel(model, -1);
}

void QNModelController::addModel(QNModel* model, int index) {
    // A duplicate id is refused before the reference is taken, so in that case the caller still
    // owns the model.
    if (!model || m_byId.contains(model->id())) return;
    m_byId.set(model->id(), model);
    model->m_registered = true;
    ++m_registryVersion;
    // A model removed earlier and added back leaves the retired set, so clean releases it only
    // once.
    if (!m_retired.empty()) m_retired.erase(model);
    // m_anyRegistered tells an empty registry apart from one whose highest id is 0.
    if (!m_anyRegistered || model->id() > m_highestId) m_highestId = model->id();
    m_anyRegistered = true;

    // operator[] creates the class list when the first model of its class arrives.
    std::vector<QNModel*>& list = m_byClass[model->m_className];
    // An index of −1 or at or past the end appends; e.g. in a list of two, index 1 inserts between
    // them and index 2 appends.
    if (index >= 0 && (std::size_t)index < list.size())
        list.insert(list.begin() + index, model);
    else
        list.push_back(model);
    // Runs after the model is fully indexed, so the refresh routines find it in its class list.
    addedModelHook(model);
}

void QNModelController::addedModelHook(QNModel* model) {
    // A particles model registers each emitter not yet present and skips the class refresh.
    if (model->hasClassName(kParticlesClass)) {
        forEachEmitter(model, [this](QNModel* emitter) {
            // addModel recurses here for each emitter; an emitter whose id is already registered
            // is left as it is.
            if (!m_byId.contains(emitter->id())) addModel(emitter, -1);
        });
        return;
    }
    if (m_refreshEnabled) refreshForClass(model->className());
}

void QNModelController::removeModel(QNModel* model) {
    if (!model) return;
    // Only the model registered under that id may be removed by it.
    if (m_byId.find(model->id()) != model) return;
    m_byId.erase(model->id());
    model->m_registered = false;
    ++m_registryVersion;
    auto list = m_byClass.find(model->m_className);
    if (list != m_byClass.end()) {
        auto at = std::find(list->second.begin(), list->second.end(), model);
        if (at != list->second.end()) list->second.erase(at);
    }
    // The reference stays with the controller; clean releases retired models along with registered
    // ones.
    m_retired.insert(model);
    // Runs after the model is out of the indexes, so the refresh routines no longer see it.
    removedModelHook(model);
}

void QNModelController::removedModelHook(QNModel* model) {
    if (model->hasClassName(kParticlesClass)) {
        // Emitters are unregistered too; removeModel passes over any whose id now belongs to
        // another model.
        forEachEmitter(model, [this](QNModel* emitter) { removeModel(emitter); });
        return;
    }
    if (m_refreshEnabled) refreshForClass(model->className());
}

void QNModelController::changeModelId(QNModel* model, unsigned int oldId) {
    if (!model) return;
    // Only the model currently registered under oldId can be re-keyed.
    if (m_byId.find(oldId) != model) return;
    QNModel* taken = m_byId.find(model->id());
    if (taken && taken != model) {
        CCLog("[QNModelController] - id %u is already in use; model keeps id %u", model->id(), oldId);
        // Puts the old id back; the entry under oldId was never touched, so nothing else needs
        // undoing.
        model->m_id = oldId;
        return;
    }
    // When the id did not change, taken is the model itself and this erase-then-set leaves the
    // entry as it was.
    m_byId.erase(oldId);
    m_byId.set(model->id(), model);
    // Raises the highest id so later fresh ids stay above it; m_byClass needs no change because it
    // is keyed by class, not id.
    if (model->id() > m_highestId) m_highestId = model->id();
    modelChanged(model);
}

QNModel* QNModelController::modelById(unsigned int id) const {
    return m_byId.find(id);
}

QNModel* QNModelController::firstModelOfClass(const std::string& className) const {
    auto it = m_byClass.find(qn::findSharedText(className));
    return it == m_byClass.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<QNModel*> QNModelController::modelsOfClass(const std::string& className) const {
    // Returns a copy, so the caller may keep it while models come and go.
    return modelListOfClass(className);
}

const std::vector<QNModel*>& QNModelController::modelListOfClass(const std::string& className) const {
    auto it = m_byClass.find(qn::findSharedText(className));
    // kNoModels rather than a temporary, since the result is a reference.
    return it == m_byClass.end() ? kNoModels : it->second;
}

int QNModelController::indexWithinClass(const QNModel* model) const {
    if (!model) return -1;
    const std::vector<QNModel*>& list = modelListOfClass(model->className());
    auto it = std::find(list.begin(), list.end(), model);
    // Linear search of the class list, so the cost grows with the number of models of that class.
    return it == list.end() ? -1 : (int)(it - list.begin());
}

int QNModelController::loadData(const std::string& path, bool connectionsMode) {
    // Status 1 comes before any log or parse, so an absent file leaves the document and
    // m_lastError untouched.
    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) return 1;
    return loadExistingData(path, connectionsMode);
}

int QNModelController::loadExistingData(const std::string& path, bool connectionsMode) {
    CCLog("[QNModelController] load data(%d) for class from file: %s", connectionsMode ? 1 : 0, path.c_str());
    // The models read their values straight from the parsed file; no tree of objects is built.
    CCPlistDocument& document = *m_document;
    // The same document object serves every file; clear() on both exit paths drops the parsed
    // contents.
    bool readable = document.readFile(path);
    if (readable && !document.root().isDictionary()) {
        CCLog("[CCDictionary] cannot read %s: its root is not a dictionary", path.c_str());
        readable = false;
    }
    if (!readable) {
        document.clear();
        CCLog("[QNModelController] load data - fail");
        // Only a failure writes m_lastError; a later success does not clear it.
        m_lastError = "Unable to load data";
        return 2;
    }
    // What the models create while reading and do not keep goes with this pool.
    CCPoolManager::sharedPoolManager()->push();
    applyDictionary(document.root(), connectionsMode);
    CCPoolManager::sharedPoolManager()->pop();
    document.clear();
    return 0;
}

void QNModelController::applyDictionary(const CCPlistView& root, bool connectionsMode) {
    // Models sit in an array under ROOT; any other shape reads nothing and still returns 0.
    const CCPlistView models = root.valueForKey("ROOT");
    if (!models.isArray()) return;
    if (connectionsMode) {
        applyConnections(models);
        return;
    }
    for (const CCPlistEntry& element : models) {
        const CCPlistView& dict = element.value;
        if (!dict.isDictionary()) continue;
        const unsigned int id = qn::uintFor(dict, "id");
        const std::string_view className = qn::textFor(dict, "className");
        // A dictionary without className, or with an id already registered, is skipped, so reading
        // the same file twice creates no duplicates.
        if (className.empty() || m_byId.contains(id)) continue;
        auto creator = m_factory.find(className);
        // Classes the factory does not know are skipped without a log.
        if (creator == m_factory.end()) continue;
        QNModel* model = creator->second();
        if (!model) continue;
        model->initWithDictionary(dict);
        if (m_byId.contains(model->id())) {
            // Cannot happen with the id checked above, unless a model re-keys itself while reading.
            model->release();
            continue;
        }
        // addModel takes over the creator's reference.
        addModel(model, -1);
    }
}

void QNModelController::applyConnections(const CCPlistView& models) {
    // The models of a large project were read long before their connections, and have left the
    // processor's caches: fetch each a few models ahead of its turn, so that the wait overlaps the
    // work on the ones before it. Each is still looked up by id at its turn, as connecting the ones
    // before it may change the registry.
    constexpr std::size_t kAhead = 4;
    // Kept between files so its capacity is reused; cleared here so each index matches this file's
    // dictionaries.
    m_connectionOrder.clear();
    for (const CCPlistEntry& element : models) {
        // Only dictionaries get an entry, matching the skip in the second loop, so index counts
        // the same elements in both.
        if (element.value.isDictionary()) m_connectionOrder.push_back(qn::uintFor(element.value, "id"));
    }
    std::size_t index = 0;
    for (const CCPlistEntry& element : models) {
        const CCPlistView& dict = element.value;
        if (!dict.isDictionary()) continue;
        // E.g. with 10 ids, index 5 prefetches the model of the id at 9, and index 6 prefetches
        // nothing.
        if (index + kAhead < m_connectionOrder.size()) {
            if (const QNModel* ahead = modelById(m_connectionOrder[index + kAhead])) __builtin_prefetch(ahead);
        }
        // A listed id without a registered model is skipped.
        if (QNModel* model = modelById(m_connectionOrder[index])) model->initConnections(dict);
        ++index;
    }
}

bool QNModelController::loadNextFile(const std::string& folder) {
    return m_loader->loadNextFile(*this, folder);
}

int QNModelController::loadingProgress() const {
    return m_loader->progress();
}

void QNModelController::runHook(const std::function<void()>& hook) {
    // Every refresh goes through here, so disabling refresh also silences refreshStartLinks and
    // the per-class refreshes; a hook that was never installed is skipped.
    if (m_refreshEnabled && hook) hook();
}

void QNModelController::refreshStartLinks() {
    runHook(m_hooks.relinkStartNodes);
}

void QNModelController::refreshForClass(const std::string& className) {
    // Only these four class names trigger refreshes; any other does nothing.
    if (className == "QNNodeScene") {
        runHook(m_hooks.labels);
    } else if (className == "QNModelObjectLockButton") {
        runHook(m_hooks.unlockerLocks);
    } else if (className == "QNModelAssetCharacter") {
        // A character change updates both the unlockers' character choices and the
        // character-unlock buttons.
        runHook(m_hooks.unlockerCharacters);
        runHook(m_hooks.characterUnlockButtons);
    } else if (className == "QNModelAssetPowerup") {
        runHook(m_hooks.powerupButtons);
        runHook(m_hooks.purchaseButtons);
    }
}

void QNModelController::setRefreshEnabled(bool enabled, bool runNow) {
    // A call that does not change the state does nothing, so enabling twice with runNow runs the
    // refreshes only once.
    if (enabled == m_refreshEnabled) return;
    m_refreshEnabled = g_refreshEnabled = enabled;
    if (!enabled || !runNow) return;
    // Catches up after a disabled stretch: every routine runs once in this fixed order, relinking
    // first.
    runHook(m_hooks.relinkStartNodes);
    runHook(m_hooks.labels);
    runHook(m_hooks.unlockerLocks);
    runHook(m_hooks.unlockerCharacters);
    runHook(m_hooks.powerupButtons);
    runHook(m_hooks.purchaseButtons);
    runHook(m_hooks.characterUnlockButtons);
}

void QNModelController::clean() {
    CCLog("[QNModelController] -- Cleaning");
    std::vector<QNModel*> models;
    models.reserve(m_byId.size() + m_retired.size());
    // Models are gathered first and released only after every index is cleared, so any code run by
    // a release sees an empty registry.
    m_byId.forEach([&models](QNModel* model) {
        model->m_registered = false;
        models.push_back(model);
    });
    for (QNModel* model : m_retired) models.push_back(model);
    m_byClass.clear();
    m_byId.clear();
    m_retired.clear();
    ++m_registryVersion;
    m_highestId = 0;
    m_anyRegistered = false;
    m_lastError.clear();
    m_modified = false;
    // The counter restarts, so nextModelNumber begins at 1 again.
    m_modelCounter = 0;
    m_loader->reset();

    for (QNModel* model : models) model->release();
    // Empties the autorelease pools after the models are released.
    CCPoolManager::sharedPoolManager()->finalize();
    // Refresh is turned back on for the next project without running any routine.
    if (!m_refreshEnabled) m_refreshEnabled = g_refreshEnabled = true;
}

void QNModelController::parseYrVersion(int& major, int& minor, int& patch) {
    // These defaults stay when no settings model exists or its text does not parse;
    // parseVersionText overwrites only the parts it reads.
    major = 2;
    minor = 0;
    patch = 0;
    // dynamic_cast yields nullptr when the first model under that class name is not a
    // QNModelGeneralSettings.
    auto* settings = dynamic_cast<QNModelGeneralSettings*>(
        sharedModelController()->firstModelOfClass("QNModelGeneralSettings"));
    if (settings) QNModelGeneralSettings::parseVersionText(settings->yrVersion(), major, minor, patch);
}
