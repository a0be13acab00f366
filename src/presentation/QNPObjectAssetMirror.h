#pragma once
// A mirror: each frame the world draws itself once more into the mirror's render texture, with a
// camera that frames the band of the game layer just beyond the mirror's top edge; the mirror
// shows that picture upside down at its own place. The picture shown is the one captured at the
// end of the frame before. Kind 2048; its own update does nothing.

#include "objects/QNPObject.h"

class QNModelObjectAssetMirror;

namespace cocos2d {
class CCRenderTexture;
}

class QNPObjectAssetMirror : public QNPObjectAsset {
public:
    /// Pixels of render texture per unit of scale, in each direction.
    static constexpr float kPixelsPerScale = 100.0f;

    /// A mirror for `model` (autoreleased), or nullptr without a model.
    static QNPObjectAssetMirror* create(QNModelObjectAssetMirror* model);
    explicit QNPObjectAssetMirror(QNModelObjectAssetMirror* model);
    /// Leaves the running world's capture passes.
    ~QNPObjectAssetMirror() override;

    /// Nothing: a mirror neither moves nor hides by itself.
    void update(float dt) override { (void)dt; }
    /// The node, then (when visible, with a picture) the picture upside down at the mirror.
    void visit() override;

    /// Hides the mirror and starts drawing into its render texture (made on the first call, from
    /// the model's scale then: |scale| x 100 pixels each way, at least 1 and within the GL limit).
    /// False, with nothing begun, when the texture cannot be made; then endCapture is not called.
    bool beginCapture();
    /// Ends the drawing and gives the mirror back the visibility it had before the capture.
    void endCapture();

    cocos2d::CCRenderTexture* renderTexture() const { return m_texture; }
    bool isCreated() const { return m_created; }
    int textureWidth() const { return m_width; }
    int textureHeight() const { return m_height; }

private:
    bool makeTexture();

    cocos2d::CCRenderTexture* m_texture = nullptr; // retained
    bool m_created = false;
    /// Set when making the texture failed once: no further attempts.
    bool m_failed = false;
    bool m_capturing = false;
    bool m_visibleBeforeCapture = true;
    int m_width = 0;
    int m_height = 0;
};
