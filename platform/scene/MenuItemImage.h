#pragma once

#include <string>

#include "platform/scene/MenuItem.h"

namespace platform {

class Sprite;

// A button drawn with up to three pictures: normal, selected (while pressed) and disabled. The
// item takes the normal picture's size. A picture that is missing leaves that look empty (the
// normal one stands in for a missing selected or disabled look) and the item still works.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    // Any sprite may be null.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                            Callback callback);

    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    // Each becomes a child, placed at the item's lower left corner; null removes that look.
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    Sprite* getNormalImage() const { return _normal; }
    Sprite* getSelectedImage() const { return _selectedImage; }
    Sprite* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

public:
    MenuItemImage() = default;

protected:
    void replaceImage(Sprite*& slot, Sprite* sprite);
    // Shows exactly the picture the state calls for.
    void updateLook();

    // Children of this item (they hold the references).
    Sprite* _normal = nullptr;
    Sprite* _selectedImage = nullptr;
    Sprite* _disabled = nullptr;
};

}  // namespace platform
