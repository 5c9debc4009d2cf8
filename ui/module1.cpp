/*
 * Start-up order matters: common controls first, then the hidden load, then the modeless show.
 */
#include "ui/module1.h"

namespace ringvaka::ui {

std::unique_ptr<frmmain> Module1(Environment& env) {
    env.windows.initCommonControls();
    auto huvudfönster = std::make_unique<frmmain>(env);
    huvudfönster->Load();
    huvudfönster->view().show();
    return huvudfönster;
}

}  // namespace ringvaka::ui
