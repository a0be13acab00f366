/*
 * Walks the data folder one step per call. Within a class, file indices count up from 0 until
 * neither name for an index loads. Then the first class in the controller's order not yet done in
 * this phase is taken, and after all classes the phase goes up. The folder listing is cached
 * across calls and made again after reset or for another folder.
 */
#include "model/QNModelLoader.h"

#include <vector>

#include "framework/CCFileUtils.h"
#include "model/QNModelController.h"

void QNModelLoader::reset() {
    m_listed = false;
    m_present.clear();
    m_currentClass = kFirstClass;
    m_fileIndex = 0;
    m_doneClasses.clear();
    m_phase = 0;
    m_progress = 0;
}

int QNModelLoader::loadIfListed(QNModelController& controller, const std::string& folder, const std::string& name,
                                bool connections) {
    if (!m_listed || folder != m_listedFolder) {
        std::vector<std::string> names;
        m_listingUsable = cocos2d::CCFileUtils::sharedFileUtils()->listFolder(folder, &names);
        m_present.clear();
        m_present.insert(names.begin(), names.end());
        m_listedFolder = folder;
        m_listed = true;
    }
    // A folder that cannot be listed is asked about name by name.
    if (!m_listingUsable) return controller.loadData(folder + "/" + name, connections);
    // A name missing from the listing counts as absent (1) without asking the file system.
    if (m_present.count(name) == 0) return 1;
    return controller.loadExistingData(folder + "/" + name, connections);
}

bool QNModelLoader::loadNextFile(QNModelController& controller, const std::string& folder) {
    if (m_phase >= 2) controller.clean(); // resets this loader too

    const std::size_t classCount = controller.classNames().size();
    const double done = classCount ? (double)m_doneClasses.size() / (double)classCount : 0.0;
    // Each phase is worth half of the progress: with 4 classes, 1 done, in phase 1, this gives
    // 0.25 × 50 + 50 = 62.
    m_progress = (int)(done * 50.0 + m_phase * 50.0);

    const bool connections = m_phase != 0;
    const std::string stem = m_currentClass + "." + std::to_string(m_fileIndex);
    // Any non-zero result for both names ends this class, so an unreadable file ends it just as an
    // absent one does.
    if (loadIfListed(controller, folder, stem + (connections ? ".connections.xml" : ".attributes.xml"),
                     connections) == 0 ||
        loadIfListed(controller, folder, stem + ".xml", connections) == 0) {
        ++m_fileIndex;
        return false;
    }

    // No more files of this class: go on with the first class not done in this phase.
    m_doneClasses.insert(m_currentClass);
    for (const std::string& name : controller.classNames()) {
        if (m_doneClasses.count(name) == 0) {
            m_currentClass = name;
            m_fileIndex = 0;
            return false;
        }
    }

    m_currentClass = kFirstClass;
    m_fileIndex = 0;
    m_doneClasses.clear();
    ++m_phase;
    if (m_phase == 2) {
        m_progress = 100;
        return true;
    }
    return false;
}
