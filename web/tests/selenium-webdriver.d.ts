// selenium-webdriver comes without types of its own: the tests take it
// as it is.
declare module 'selenium-webdriver';
